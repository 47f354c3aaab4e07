#include "writer.h"

#include <utility>

#include "py.h"

namespace zavlek::py {

namespace {

std::string shown(const Shape& shape) {
  switch (shape.form) {
    case Shape::Plain:
      return "plain values";
    case Shape::Record:
      return "a record " + std::string(shape.record->name);
    case Shape::List:
      return "a list of " + shown(*shape.inner);
    case Shape::Map:
      return "a map of " + shown(*shape.inner);
    case Shape::Choice:
      break;
  }
  std::string text = "a record";
  for (std::size_t i = 0; i < shape.choice_count; ++i)
    text += (i == 0 ? " " : " or ") + std::string(shape.choices[i]->name);
  return text;
}

}  // namespace

PyWriter::PyWriter(const Shape& shape) : json_(json::JsonStyle::Compact), top_(shape) {
  static std::uint64_t writers = 0;
  serial_ = ++writers;
}

void PyWriter::completed(const RecordKind& kind) {
  if (kind.last_writer == serial_) return;
  kind.last_writer = serial_;
  record_kinds_.push_back(&kind);
}

bool PyWriter::failed(std::string message) {
  if (!failed_) {
    failed_ = true;
    message_ = std::move(message);
  }
  return false;
}

bool PyWriter::mismatch(std::string_view what, const Shape& described) {
  return failed("a " + std::string(what) + " written where the description holds " + shown(described));
}

const Shape* PyWriter::begin_value() {
  if (failed_) return nullptr;
  if (frames_.empty()) {
    if (written_) {
      failed("more than one value written at the top level");
      return nullptr;
    }
    return &top_;
  }
  Frame& frame = frames_.back();
  const Shape* shape = std::exchange(frame.pending, nullptr);
  if (shape != nullptr) return shape;
  switch (frame.kind) {
    case Kind::Map:
      failed("map value serialized before its key");
      break;
    case Kind::Seq:
      failed("sequence element written without its place");
      break;
    case Kind::Record:
      failed("record field written out of order: " + std::string(frame.record->name));
      break;
  }
  return nullptr;
}

bool PyWriter::scalar(const Shape* shape) {
  if (shape == nullptr) return false;
  if (shape->form != Shape::Plain) return mismatch("scalar", *shape);
  if (frames_.empty()) written_ = true;
  return true;
}

bool PyWriter::null() {
  // Any value may be absent (an optional record, the unknown form of a
  // choice).
  const Shape* shape = begin_value();
  if (shape == nullptr) return false;
  if (frames_.empty()) written_ = true;
  return json_.null();
}

bool PyWriter::boolean(bool value) { return scalar(begin_value()) && json_.boolean(value); }
bool PyWriter::u64(std::uint64_t value) { return scalar(begin_value()) && json_.u64(value); }
bool PyWriter::i64(std::int64_t value) { return scalar(begin_value()) && json_.i64(value); }
bool PyWriter::f64(double value) { return scalar(begin_value()) && json_.f64(value); }
bool PyWriter::str(std::string_view value) { return scalar(begin_value()) && json_.str(value); }

bool PyWriter::begin_struct(const RecordInfo& info) {
  const Shape* shape = begin_value();
  if (shape == nullptr) return false;
  const RecordKind* kind = nullptr;
  if (shape->form == Shape::Record && shape->record->info == &info) {
    kind = shape->record;
  } else if (shape->form == Shape::Choice) {
    for (std::size_t i = 0; i < shape->choice_count; ++i) {
      if (shape->choices[i]->info == &info) kind = shape->choices[i];
    }
  }
  if (kind == nullptr) return mismatch("record " + std::string(info.name), *shape);
  frames_.push_back(Frame{Kind::Record, kind, nullptr, 0, nullptr});
  return json_.begin_struct(info);
}

bool PyWriter::field(const RecordInfo& info, std::size_t index) {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Record || frames_.back().record->info != &info ||
      frames_.back().pending != nullptr || frames_.back().next != index || index >= info.count) {
    return failed("record field written out of order: " + std::string(info.name));
  }
  Frame& frame = frames_.back();
  frame.pending = frame.record->fields[index];
  ++frame.next;
  return json_.field(info, index);
}

bool PyWriter::end_struct(const RecordInfo& info) {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Record || frames_.back().record->info != &info ||
      frames_.back().pending != nullptr || frames_.back().next != info.count) {
    return failed("record ended with missing fields: " + std::string(info.name));
  }
  completed(*frames_.back().record);
  frames_.pop_back();
  if (frames_.empty()) written_ = true;
  return json_.end_struct(info);
}

bool PyWriter::begin_map(std::string_view hint, std::size_t size) {
  const Shape* shape = begin_value();
  if (shape == nullptr) return false;
  if (!hint.empty()) {
    // A record written as a map (a run), named by its holder's hint.
    if (shape->form != Shape::Record || shape->record->info != nullptr || shape->record->name != hint) {
      return mismatch("map named " + std::string(hint), *shape);
    }
    frames_.push_back(Frame{Kind::Map, shape->record, nullptr, 0, nullptr});
  } else if (shape->form == Shape::Map || shape->form == Shape::Plain) {
    frames_.push_back(Frame{Kind::Map, nullptr, shape->form == Shape::Map ? shape->inner : shape, 0, nullptr});
  } else {
    return mismatch("map", *shape);
  }
  return json_.begin_map(hint, size);
}

bool PyWriter::key(std::string_view key) {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Map) return failed("map key written outside a map");
  Frame& frame = frames_.back();
  if (frame.pending != nullptr) return failed("map key written before the value of the one before it");
  if (frame.record != nullptr) {
    if (frame.next >= frame.record->keys.size() || frame.record->keys[frame.next] != key) {
      return failed("record field written out of order: " + std::string(frame.record->name));
    }
    frame.pending = frame.record->fields[frame.next++];
  } else {
    frame.pending = frame.elements;
  }
  return json_.key(key);
}

bool PyWriter::end_map() {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Map) return failed("map ended outside a map");
  const Frame& frame = frames_.back();
  if (frame.pending != nullptr) return failed("map ended before the value of its last key");
  if (frame.record != nullptr && frame.next != frame.record->keys.size()) {
    return failed("record ended with missing fields: " + std::string(frame.record->name));
  }
  if (frame.record != nullptr) completed(*frame.record);
  frames_.pop_back();
  if (frames_.empty()) written_ = true;
  return json_.end_map();
}

bool PyWriter::begin_seq(std::size_t size) {
  const Shape* shape = begin_value();
  if (shape == nullptr) return false;
  if (shape->form != Shape::List && shape->form != Shape::Plain) return mismatch("list", *shape);
  frames_.push_back(Frame{Kind::Seq, nullptr, shape->form == Shape::List ? shape->inner : shape, 0, nullptr});
  return json_.begin_seq(size);
}

bool PyWriter::element() {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Seq) return failed("sequence element written outside a sequence");
  Frame& frame = frames_.back();
  if (frame.pending != nullptr) return failed("sequence element written before the value of the one before it");
  frame.pending = frame.elements;
  return json_.element();
}

bool PyWriter::end_seq() {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Seq || frames_.back().pending != nullptr) {
    return failed("sequence ended outside a sequence");
  }
  frames_.pop_back();
  if (frames_.empty()) written_ = true;
  return json_.end_seq();
}

bool PyWriter::fail(std::string_view message) { return failed(std::string(message)); }

json::GrowingText PyWriter::take() {
  if (!failed_ && (!frames_.empty() || !written_)) failed("the writer did not complete a value");
  if (failed_) raise_text(PyExc_ValueError, message_);
  return json_.take();
}

}  // namespace zavlek::py
