/*
 * Cuts the trailing digits off a menu item's name, then lists the name and each shorter prefix
 * that ends before a capital letter, longest first.
 */
#include "settings/MenuPictureNames.h"

#include <cctype>

std::vector<std::string> MenuPictureNames(const std::string& ItemName) {
  std::string Name = ItemName;
  while (!Name.empty() && std::isdigit(static_cast<unsigned char>(Name.back()))) Name.pop_back();
  // The underscore goes only when digits were cut, so "Item_" on its own keeps it.
  if (Name.size() < ItemName.size() && !Name.empty() && Name.back() == '_') Name.pop_back();
  std::vector<std::string> Names;
  while (!Name.empty()) {
    Names.push_back(Name);
    size_t Cut = Name.size() - 1;
    while (Cut > 0 && !std::isupper(static_cast<unsigned char>(Name[Cut]))) --Cut;
    Name.resize(Cut);
  }
  return Names;
}
