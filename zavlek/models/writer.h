// The writer protocol: how every record, list, map and scalar of the model is
// written. Records never spell out their output by hand; generic code walks a
// record's field table and drives a writer through the calls below. Two
// writers implement it: the JSON text writer (zavlek/json) and the Python
// module's writer, which checks what is written against the description of
// its records while it writes the JSON text its Objects are made from.
//
// A writer `W` offers (each returns false on failure; the writer keeps the
// error, and the caller stops at once):
//
//   scalars, each one complete value at the current position
//     bool null();  bool boolean(bool);  bool u64(std::uint64_t);
//     bool i64(std::int64_t);  bool f64(double);  bool str(std::string_view);
//   records (fields always in declaration order, every field always)
//     bool begin_struct(const RecordInfo&);
//     bool field(const RecordInfo&, std::size_t index);   // then the value
//     bool end_struct(const RecordInfo&);
//   maps; `hint` is empty except for a record written as a map (one with a
//   flattened part: the runs), whose holder names the type it stands for
//     bool begin_map(std::string_view hint, std::size_t size);
//     bool key(std::string_view key);                       // then the value
//     bool end_map();
//   sequences (lists and sets)
//     bool begin_seq(std::size_t size);
//     bool element();                                      // then the value
//     bool end_seq();
//   a failure raised by a value's own writer
//     bool fail(std::string_view message);
#pragma once

#include <cstddef>
#include <string_view>

namespace zavlek {

// Static description of one record type: its name and its keys in
// declaration order. One instance per record type, with static storage, so
// its address identifies the type.
struct RecordInfo {
  std::string_view name;
  const std::string_view* keys;
  std::size_t count;
};

}  // namespace zavlek
