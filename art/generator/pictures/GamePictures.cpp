#include "art/generator/pictures/Kit.h"

namespace art {

void addGamePictures(Registry& r) {}

} // namespace art
