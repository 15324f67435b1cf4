/*
 * Plays one effect on the effects channel and keeps its volume in step with the distance to the
 * playable centre. Start picks the sound and measures the radius; Play borrows a source from the
 * channel into _unit; Update then rewrites the volume until the source is free or let go. _unit is
 * the shared state: once it is empty, this component no longer touches the source.
 */
#include "framework/audio/Sound3dSfxSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathJson.h"
#include "framework/audio/SfxAudioSystem.h"
#include "framework/states/GameContainer.h"
#include "framework/time/DelayManager.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(Sound3dSfxSource);

void Sound3dSfxSource::DeclareFields(engine::FieldList<Sound3dSfxSource>& fields) {
    fields.Add("_sound", &Sound3dSfxSource::_sound)
        .Add("_volumeCurve", &Sound3dSfxSource::_volumeCurve)
        .Add("_sourceCollider", &Sound3dSfxSource::_sourceCollider)
        .Add("_loop", &Sound3dSfxSource::_loop)
        .Add("_disableType", &Sound3dSfxSource::_disableType);
}

void Sound3dSfxSource::EnsureCollider() {
    if (_sourceCollider) return;
    engine::GameObject* object = GetGameObject();
    engine::Collider* collider = object->GetComponent<engine::Collider>();
    if (collider == nullptr) {
        collider = object->AddComponent<engine::SphereCollider>();
        collider->SetIsTrigger(true);
        collider->SetEnabled(false);
    }
    _sourceCollider = collider;
}

void Sound3dSfxSource::OnValidate() { EnsureCollider(); }

void Sound3dSfxSource::Awake() { EnsureCollider(); }

void Sound3dSfxSource::Start() {
    // Play reads _currentAudioUnit, so a unit given through SetSounds before this point is
    // replaced by _sound.
    _currentAudioUnit = _sound;
    if (engine::Collider* collider = _sourceCollider.Get()) {
        // The collider is switched on only while its bounds are read. Bounds 10 units wide give a
        // radius of 5.
        collider->SetEnabled(true);
        _size = collider->GetBounds().Size().x / 2;
        collider->SetEnabled(false);
    }
    if (!_loop) return;
    const engine::Ref<Sound3dSfxSource> self(this);
    _loopStart = DelayManager::Instance()->ExecuteInOneFrame([self] {
        if (Sound3dSfxSource* live = self.Get()) {
            live->_loopStart = {};
            live->Play();
        }
    });
}

void Sound3dSfxSource::Play() {
    AudioSystemUnit* unit = _currentAudioUnit.Get();
    if (unit == nullptr) return;
    // A second Play fades the earlier sound out first, so the two are not both followed.
    if (_unit) LetGo();
    SfxAudioSystem* channel = SfxAudioSystem::Instance();
    _unit = channel != nullptr ? channel->Play(unit) : nullptr;
    // Set at once, so the sound does not wait for the next Update to get its distance volume.
    SetVolume(VolumeNow());
}

void Sound3dSfxSource::Stop() { LetGo(); }

void Sound3dSfxSource::LetGo() {
    AudioSystemAudioSource* source = _unit.Get();
    _unit = nullptr;
    if (source == nullptr) return;
    // The fade starts from the volume the distance gave and brings it back itself at its end;
    // setting full volume here would make a far sound loud while it fades.
    if (SfxAudioSystem* channel = SfxAudioSystem::Instance()) channel->Stop(source);
}

void Sound3dSfxSource::SetVolume(float volume) {
    _volume = volume;
    if (AudioSystemAudioSource* source = _unit.Get())
        if (engine::AudioSource* engineSource = source->AudioSource()) engineSource->SetVolume(volume);
}

bool Sound3dSfxSource::IsPlaying() const {
    const AudioSystemAudioSource* source = _unit.Get();
    return source != nullptr && source->IsPlaying();
}

float Sound3dSfxSource::VolumeNow() const {
    const engine::Transform* centre = GameContainer::HasInstance() ? GameContainer::Instance()->PlayableGameCenterPoint() : nullptr;
    const engine::Collider* collider = _sourceCollider.Get();
    // Written as a negation so that a NaN radius is refused as well as zero, which would divide by
    // zero below.
    if (centre == nullptr || collider == nullptr || !(_size > 0)) return 0;
    const float distance = engine::Vector3::Distance(centre->GetPosition(), collider->GetTransform().GetPosition());
    // With radius 5 and distance 2, t is 0.6, and the default linear curve gives volume 0.6.
    const float t = 1 - distance / _size;
    return t > 0 ? _volumeCurve.Evaluate(t) : 0.0f;
}

void Sound3dSfxSource::Update() {
    const AudioSystemAudioSource* source = _unit.Get();
    if (source == nullptr) {
        _unit = nullptr;
        return;
    }
    // Nothing plays on a free source, so there is nothing to fade.
    if (source->IsFree()) {
        // A kept reference could write this object's volume onto whatever the source plays next.
        _unit = nullptr;
        return;
    }
    SetVolume(VolumeNow());
}

void Sound3dSfxSource::OnDisable() {
    switch (_disableType) {
        case DisableType::Stop: LetGo(); break;
        // The sound plays on at the last volume it was given.
        case DisableType::ForgetUnit: _unit = nullptr; break;
        case DisableType::None: break;
    }
}

void Sound3dSfxSource::OnDestroy() {
    if (_loopStart)
        if (DelayManager* delays = DelayManager::Instance()) delays->StopExecuter(std::exchange(_loopStart, {}));
    LetGo();
}
