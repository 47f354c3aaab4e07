#include "models/document.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zavlek::models {

GiveBackOnDrop::~GiveBackOnDrop() {
#if defined(__GLIBC__)
  if (large_) malloc_trim(0);
#endif
}

}  // namespace zavlek::models
