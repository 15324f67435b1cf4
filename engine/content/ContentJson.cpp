#include "engine/content/ContentJson.h"

#include <vector>

#include "engine/content/ContentFile.h"
#include "engine/core/ClassInfo.h"
#include "engine/text/Excerpt.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// One step of a path into a document: a member name or an array index.
struct PathPart {
    bool isKey = false;
    std::string key;
    std::size_t index = 0;
};

std::string PathText(const std::vector<PathPart>& parts, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (parts[i].isKey) {
            if (!text.empty()) text += '.';
            text += parts[i].key.empty() ? std::string("\"\"") : parts[i].key;
        } else {
            text += '[';
            text += std::to_string(parts[i].index);
            text += ']';
        }
    }
    return text;
}

// Builds the document as the library's own builder does, and keeps the path to the value
// being read, so that a fault can name the member it sits in.
class ContentSax final : public nlohmann::json_sax<json> {
public:
    struct Failure {
        std::size_t position = 0;
        std::string token;
        int id = 0;  // the library's exception id; 0 for nesting too deep
        std::string message;
        std::vector<PathPart> path;
    };

    explicit ContentSax(json& root) : _root(root) {}

    const Failure& GetFailure() const { return _failure; }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    // Only binary formats carry these; JSON text never does.
    bool binary(binary_t&) override {
        _failure.message = "a binary value";
        return false;
    }
    bool start_object(std::size_t) override { return Open(json::value_t::object); }
    bool key(string_t& name) override {
        Frame& frame = _frames.back();
        frame.key = name;
        _element = &(*frame.value)[name];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::value_t::array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) override {
        _failure.position = position;
        _failure.token = token;
        _failure.id = error.id;
        _failure.message = ExceptionText(error);
        _failure.path = Path();
        return false;
    }

private:
    struct Frame {
        json* value;
        std::string key;  // objects: the member being read
    };

    json* Place(json&& value) {
        if (_frames.empty()) {
            _root = std::move(value);
            return &_root;
        }
        json& container = *_frames.back().value;
        if (container.is_array()) {
            // An open container is always the last element of its parent, so this never moves
            // one that a frame points at.
            container.push_back(std::move(value));
            return &container.back();
        }
        *_element = std::move(value);
        return _element;
    }
    bool Put(json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json::value_t type) {
        if (_frames.size() >= static_cast<std::size_t>(MaxContentJsonDepth)) {
            _failure.path = Path();
            _failure.message = "nested more than " + std::to_string(MaxContentJsonDepth) + " levels deep";
            return false;
        }
        json* value = Place(json(type));
        _frames.push_back(Frame{value, {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        return true;
    }
    // To the value being read: an open container is the last element of its array, the value
    // being read is not in its array yet.
    std::vector<PathPart> Path() const {
        std::vector<PathPart> parts;
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            const json& value = *_frames[i].value;
            if (value.is_object()) {
                parts.push_back(PathPart{true, _frames[i].key, 0});
            } else {
                const bool innermost = i + 1 == _frames.size();
                parts.push_back(PathPart{false, {}, innermost ? value.size() : value.size() - 1});
            }
        }
        return parts;
    }

    json& _root;
    std::vector<Frame> _frames;
    json* _element = nullptr;
    Failure _failure;
};

// Ids of the library's out_of_range exception for a number no double can hold.
constexpr int NumberOverflow = 406;
// Numbers dropped from one file before it counts as garbage rather than a few typos.
constexpr int MaxDropped = 16;

struct Dropped {
    std::vector<PathPart> path;
    std::size_t member;  // the index in path of the member that is dropped
    std::string token;
};

// The deepest member name on the path: the part a reader of fields can do without.
std::optional<std::size_t> LastMember(const std::vector<PathPart>& path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (path[i - 1].isKey) return i - 1;
    return std::nullopt;
}

void Erase(json& root, const Dropped& dropped) {
    json* node = &root;
    for (std::size_t i = 0; i < dropped.member; ++i) {
        const PathPart& part = dropped.path[i];
        if (part.isKey) {
            if (!node->is_object()) return;
            const auto it = node->find(part.key);
            if (it == node->end()) return;
            node = &*it;
        } else {
            if (!node->is_array() || part.index >= node->size()) return;
            node = &(*node)[part.index];
        }
    }
    if (node->is_object()) node->erase(dropped.path[dropped.member].key);
}

// A path, cut short for a log line when a nesting fault makes it endless.
std::string ShortPath(const std::vector<PathPart>& path) {
    constexpr std::size_t Shown = 8;
    std::string text = PathText(path, 0, std::min(path.size(), Shown));
    if (path.size() > Shown) text += "...";
    return text;
}

}  // namespace

std::optional<json> ParseContentJson(const std::string& text, const std::string& file, bool reportDropped) {
    std::string source = DropBom(text);
    std::vector<Dropped> dropped;
    json document;
    for (;;) {
        document = json();
        ContentSax sax(document);
        if (json::sax_parse(source, &sax)) break;
        const ContentSax::Failure& failure = sax.GetFailure();
        if (failure.id == 0) {
            LogError(file + ": " + failure.message + " (at '" + ShortPath(failure.path) + "'); the file is left out");
            return std::nullopt;
        }
        // A number out of range sits in a member that can be left out: read again without it.
        const std::optional<std::size_t> member = LastMember(failure.path);
        const std::size_t length = failure.token.size();
        const bool canDrop = failure.id == NumberOverflow && member && static_cast<int>(dropped.size()) < MaxDropped &&
                             failure.position >= length && source.compare(failure.position - length, length, failure.token) == 0;
        if (!canDrop) {
            const std::string where = failure.path.empty() ? std::string() : " (in '" + ShortPath(failure.path) + "')";
            LogError(file + ": not valid JSON: " + failure.message + where);
            return std::nullopt;
        }
        source.replace(failure.position - length, length, "null");
        dropped.push_back(Dropped{failure.path, *member, failure.token});
    }
    for (const Dropped& entry : dropped) {
        Erase(document, entry);
        if (!reportDropped) continue;
        const std::string rest = PathText(entry.path, entry.member + 1, entry.path.size());
        LogError(file + ": field '" + PathText(entry.path, 0, entry.member + 1) + "': number overflow parsing '" + entry.token + "'" +
                 (rest.empty() ? std::string() : " at " + rest) + "; the field keeps its default");
    }
    if (!document.is_object()) {
        LogError(file + ": expected a JSON object");
        return std::nullopt;
    }
    return document;
}

}  // namespace engine
