// WebKit takes one handler per scheme for the whole process and binds it to
// the web view that registered it. A hidden web view of its own registers
// our scheme once and lives as long as the program, so that web windows
// can come and go.
#pragma once


class CLocalPictureGrants;

// Registers our scheme on first use; later calls do nothing.
void EnsureOwnSchemeRegistered();

// The pictures our scheme serves besides the pages (see CLocalPictureGrants).
CLocalPictureGrants &OwnSchemePictures();
