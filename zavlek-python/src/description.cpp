#include "description.h"

#include <string>
#include <unordered_map>

#include "interpreted.h"
#include "py.h"

namespace zavlek::py {

const Shape& plain_shape() {
  static const Shape plain{};
  return plain;
}

namespace {

// Calls `f(kind)` for every kind reachable from `shape`, once each, in the
// order they are first reached.
template <class F>
void for_each_kind(const Shape& shape, std::vector<RecordKind*>& seen, F&& f) {
  auto visit = [&](RecordKind* kind) {
    for (RecordKind* known : seen) {
      if (known == kind) return;
    }
    seen.push_back(kind);
    f(*kind);
    for (const Shape* field : kind->fields) for_each_kind(*field, seen, f);
  };
  switch (shape.form) {
    case Shape::Plain:
      break;
    case Shape::Record:
      visit(shape.record);
      break;
    case Shape::List:
    case Shape::Map:
      for_each_kind(*shape.inner, seen, f);
      break;
    case Shape::Choice:
      for (std::size_t i = 0; i < shape.choice_count; ++i) visit(shape.choices[i]);
      break;
  }
}

std::size_t index_of(const std::vector<RecordKind*>& kinds, const RecordKind* kind) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == kind) return i;
  }
  throw std::logic_error("a record kind outside its description");
}

// A shape as records.py's `describe` takes it: (form, argument), kinds by
// their index.
Ref shape_tuple(const Shape& shape, const std::vector<RecordKind*>& kinds) {
  Ref argument;
  switch (shape.form) {
    case Shape::Plain:
      throw std::logic_error("a plain shape is not described");
    case Shape::Record:
      argument = Ref::checked(PyLong_FromSize_t(index_of(kinds, shape.record)));
      break;
    case Shape::List:
    case Shape::Map:
      argument = shape_tuple(*shape.inner, kinds);
      break;
    case Shape::Choice:
      argument = Ref::checked(PyTuple_New(static_cast<Py_ssize_t>(shape.choice_count)));
      for (std::size_t i = 0; i < shape.choice_count; ++i) {
        PyTuple_SET_ITEM(argument.get(), static_cast<Py_ssize_t>(i),
                         check(PyLong_FromSize_t(index_of(kinds, shape.choices[i]))));
      }
      break;
  }
  // The forms' numbers are records.py's RECORD, LIST, MAP and CHOICE.
  const Ref form = Ref::checked(PyLong_FromLong(static_cast<long>(shape.form) - 1));
  return Ref::checked(PyTuple_Pack(2, form.get(), argument.get()));
}

// The alternatives of a choice are told apart by their first keys.
void check_choices(const Shape& shape) {
  if (shape.form != Shape::Choice) return;
  for (std::size_t i = 0; i < shape.choice_count; ++i) {
    const RecordKind& kind = *shape.choices[i];
    if (kind.keys.empty()) throw std::logic_error("a record without keys in a choice: " + std::string(kind.name));
    for (std::size_t j = 0; j < shape.choice_count; ++j) {
      const RecordKind& other = *shape.choices[j];
      for (std::string_view key : other.keys) {
        if (j != i && key == kind.keys.front()) {
          throw std::logic_error("the records of a choice share the key " + std::string(key));
        }
      }
    }
  }
}

}  // namespace

void describe_all(const Shape& shape) {
  std::vector<RecordKind*> seen;
  for_each_kind(shape, seen, [](RecordKind& kind) {
    if (kind.filled) return;
    kind.filled = true;
    if (kind.fill != nullptr) kind.fill(kind);
    if (kind.fields.size() != kind.keys.size()) {
      throw std::logic_error("a record kind described with a shape per key but one: " + std::string(kind.name));
    }
  });
}

PyObject* described(const Shape& shape) {
  if (shape.form == Shape::Plain) return Py_None;
  static std::unordered_map<const Shape*, PyObject*> made;
  if (auto found = made.find(&shape); found != made.end()) return found->second;
  std::vector<RecordKind*> kinds;
  for_each_kind(shape, kinds, [](RecordKind&) {});
  const Ref table = Ref::checked(PyTuple_New(static_cast<Py_ssize_t>(kinds.size())));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const RecordKind& kind = *kinds[i];
    std::size_t count = 0;
    for (const Shape* field : kind.fields) {
      check_choices(*field);
      if (field->form != Shape::Plain) ++count;
    }
    const Ref nested = Ref::checked(PyTuple_New(static_cast<Py_ssize_t>(count)));
    Py_ssize_t at = 0;
    for (std::size_t f = 0; f < kind.fields.size(); ++f) {
      if (kind.fields[f]->form == Shape::Plain) continue;
      const Ref key = str(kind.keys[f]);
      const Ref field = shape_tuple(*kind.fields[f], kinds);
      PyTuple_SET_ITEM(nested.get(), at++, check(PyTuple_Pack(2, key.get(), field.get())));
    }
    const Ref name = str(kind.name);
    const Ref first = kind.keys.empty() ? Ref::borrow(Py_None) : str(kind.keys.front());
    PyTuple_SET_ITEM(table.get(), static_cast<Py_ssize_t>(i),
                     check(PyTuple_Pack(3, name.get(), first.get(), nested.get())));
  }
  check_choices(shape);
  const Ref root = shape_tuple(shape, kinds);
  PyObject* result = call(interpreted("describe"), table.get(), root.get()).release();
  made.emplace(&shape, result);
  return result;
}

}  // namespace zavlek::py
