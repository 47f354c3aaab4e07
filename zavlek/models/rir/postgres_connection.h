// How to reach a PostgreSQL database. Only held and written: nothing here
// connects, and the password is kept and written exactly as read.
#pragma once

#include <cstdint>
#include <optional>

#include "models/record.h"

namespace zavlek::models::rir {

// The values of an absent `schema` and `sslmode`.
constexpr Text default_schema() { return "public"; }
constexpr Text default_sslmode() { return "verify-full"; }

struct PostgresConnection {
  Text url;
  Text schema = default_schema();
  Text username;
  Text password;
  Text sslmode = default_sslmode();
  std::optional<Text> sslcert;
  std::optional<Text> sslkey;
  std::optional<Text> sslrootcert;
  std::optional<std::int64_t> connection_timeout;
  std::optional<std::int64_t> idle_timeout;
  std::optional<std::int64_t> keepalive_time;
  std::optional<std::int64_t> max_lifetime;
  std::optional<std::int64_t> maximum_pool_size;
  std::optional<std::int64_t> minimum_idle;

  static constexpr std::string_view kName = "PostgresConnection";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() {
    return Fields{
        Field<&PostgresConnection::url>{"url", Required},
        Field<&PostgresConnection::schema>{"schema", Defaulted},
        Field<&PostgresConnection::username>{"username", Required},
        Field<&PostgresConnection::password>{"password", Defaulted},
        Field<&PostgresConnection::sslmode>{"sslmode", Defaulted},
        Field<&PostgresConnection::sslcert>{"sslcert", Optional},
        Field<&PostgresConnection::sslkey>{"sslkey", Optional},
        Field<&PostgresConnection::sslrootcert>{"sslrootcert", Optional},
        Field<&PostgresConnection::connection_timeout>{"connection_timeout", Optional},
        Field<&PostgresConnection::idle_timeout>{"idle_timeout", Optional},
        Field<&PostgresConnection::keepalive_time>{"keepalive_time", Optional},
        Field<&PostgresConnection::max_lifetime>{"max_lifetime", Optional},
        Field<&PostgresConnection::maximum_pool_size>{"maximum_pool_size", Optional},
        Field<&PostgresConnection::minimum_idle>{"minimum_idle", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
