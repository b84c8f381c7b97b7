#pragma once
// Registers the master-data windows in the window registry under their
// window names, and installs the postal-code window of FindZipcode. Called at
// the program's start beside the shell's registration.
namespace masterdata {
void RegisterMasterDataWindows();
}
