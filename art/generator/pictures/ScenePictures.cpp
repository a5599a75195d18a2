#include "art/generator/pictures/Kit.h"

namespace art {

void addScenePictures(Registry& r) {}

} // namespace art
