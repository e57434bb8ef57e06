#pragma once
// The address field as the tab list sees it: whether the user is typing in it.

class AddressTyping {  // what the tab list asks of the address field
 public:
  // The user typed in the field since it last showed the tab's address: the
  // chrome leaves the text alone until a load or a tab switch ends it.
  virtual bool Editing() const = 0;
  virtual void EndEditing() = 0;

 protected:
  ~AddressTyping() = default;
};
