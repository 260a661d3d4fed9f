/*
 * Implements the form classes. Captions report their changes, menu items and forms run their
 * handlers, and a canvas owns a memory device context with a screen-compatible bitmap selected
 * into it.
 */
#include "forms/forms.h"

TCaption& TCaption::operator=(std::string text) {
  text_ = std::move(text);
  if (changed) changed(text_);
  return *this;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TCanvas::TCanvas(int width, int height) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  // If either object failed, the DC is deleted if it was made, and an Exception reports the size
  // that was asked for.
  if (dc_ == nullptr || bitmap_ == nullptr) {
    if (dc_ != nullptr) DeleteDC(dc_);
    throw Exception("Out of system resources: no " + std::to_string(width) + "x" + std::to_string(height) +
                    " bitmap could be made");
  }
  // The object that was selected before is kept, so the destructor can select it back before
  // deleting the bitmap.
  previous_ = SelectObject(dc_, bitmap_);
  PatBlt(dc_, 0, 0, width, height, WHITENESS);
}

TCanvas::~TCanvas() {
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

TCanvas* TImage::Canvas() {
  // The canvas takes the Width and Height current at the first call. Later changes to them do not
  // resize it.
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(Width, Height);
  return canvas_.get();
}

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  // OnClose may lower the action to caNone, which stops the close.
  if (action != TCloseAction::caNone && closeAccepted) closeAccepted();
}

std::vector<TTimer*> TForm::Timers() const {
  std::vector<TTimer*> timers;
  for (const auto& component : components_) {
    if (auto* timer = dynamic_cast<TTimer*>(component.get())) timers.push_back(timer);
  }
  return timers;
}

std::vector<TComponent*> TForm::Components() const {
  std::vector<TComponent*> components;
  for (const auto& component : components_) components.push_back(component.get());
  return components;
}

void TForm::SetWindowState(TWindowState state) {
  // Setting the state it already has sends nothing to the window.
  if (state == windowState_) return;
  windowState_ = state;
  if (windowStateChanged) windowStateChanged(state);
}
