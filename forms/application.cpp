/*
 * Holds the one main form and passes initialising, running, ending and error display on to the
 * window shell. Each instance makes itself the global Application when it is constructed.
 * AdoptForm connects the form's accepted close to Terminate.
 */
#include "forms/application.h"

#include <utility>

TApplication* Application = nullptr;

TApplication::TApplication(WindowShell& shell) : shell_(shell) { Application = this; }

TApplication::~TApplication() {
  // The window refers to the form: it goes first.
  if (mainForm_) shell_.DropMainForm();
  // The caller's form reference is cleared before the form itself is freed.
  if (forgetMainForm_) forgetMainForm_();
  mainForm_.reset();
  // The global is cleared only if it still points at this object.
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() { shell_.Initialize(); }

void TApplication::AdoptForm(std::unique_ptr<TForm> form, std::function<void()> forget) {
  if (mainForm_) throw Exception("deskdig has one form; a second one cannot be created");
  mainForm_ = std::move(form);
  forgetMainForm_ = std::move(forget);
  mainForm_->closeAccepted = [this] { Terminate(); };
  shell_.AdoptMainForm(*mainForm_);
}

void TApplication::Run() {
  if (mainForm_) shell_.Run();
}

void TApplication::Terminate() { shell_.Terminate(); }

void TApplication::ShowException(const std::exception& error) { shell_.ShowException(error.what()); }
