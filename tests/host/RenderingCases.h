// The hosted editor tests run for each format with OpenGL allowed and with it forced off.
#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace velvra::test
{

// The format, and whether OpenGL is allowed.
using RenderingCase = std::tuple<Format, bool>;

inline std::string renderingCaseName (const ::testing::TestParamInfo<RenderingCase>& info)
{
    return std::get<1> (info.param) ? "OpenGl" : "Software";
}

} // namespace velvra::test
