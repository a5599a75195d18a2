#include "art/generator/pictures/Kit.h"

namespace art {

void addAvatarMenuPictures(Registry& r) {}

} // namespace art
