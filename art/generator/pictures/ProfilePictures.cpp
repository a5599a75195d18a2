#include "art/generator/pictures/Kit.h"

namespace art {

void addProfilePictures(Registry& r) {}

} // namespace art
