// Names a parameterised test after its case's `name` field, so a failure says which case.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testcases {

// INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::Values(...), testcases::caseName<Case>);
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace testcases
