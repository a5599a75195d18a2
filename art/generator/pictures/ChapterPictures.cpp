#include "art/generator/pictures/Kit.h"

namespace art {

void addChapterPictures(Registry& r, const std::string& list) {}

} // namespace art
