#pragma once
// A fresh runtime per test with its log captured; random draws go through the runtime's
// generator, which tests script.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override { _runtime.GetLog().AddSink(_log); }

    engine::Random& Rng() { return engine::GlobalRandom(); }
    int Errors() const { return _log->Count(engine::LogLevel::Error); }

    engine::Runtime _runtime;
    std::shared_ptr<engine::LogCapture> _log = std::make_shared<engine::LogCapture>();
};
