// The environment a tool run ran in.
#pragma once

#include <cstdint>

#include "models/record.h"

namespace zavlek::models::rir {

struct Environment {
  Text rir_version;
  Text build_jdk;
  Text java_version;
  Text os;
  std::uint32_t processors = 0;
  std::uint64_t max_memory = 0;
  OrderedMap<Text, Text> variables;

  static constexpr std::string_view kName = "Environment";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&Environment::rir_version>{"rir_version", Required},
        Field<&Environment::build_jdk>{"build_jdk", Required},
        Field<&Environment::java_version>{"java_version", Required},
        Field<&Environment::os>{"os", Required},
        Field<&Environment::processors>{"processors", Required},
        Field<&Environment::max_memory>{"max_memory", Required},
        Field<&Environment::variables>{"variables", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
