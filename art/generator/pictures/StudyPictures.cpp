#include "art/generator/pictures/Kit.h"

namespace art {

void addStudyPictures(Registry& r) {}

} // namespace art
