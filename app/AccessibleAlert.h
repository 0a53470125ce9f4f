// What a screen reader learns of the error box: an alert whose name is its
// message, so that the message is read out when the box opens.
#pragma once

namespace korvanix {

// Makes Qt expose every ErrorBox through AccessibleAlert. Safe to call more
// than once.
void InstallAccessibleAlert();

}  // namespace korvanix
