// Our scheme is registered once for the whole process and lives as long as
// the program, so that web windows can come and go. Where WebKit cannot be
// reached directly, wx registers it through a hidden web view of its own,
// which binds the scheme to that view.
#pragma once


class CLocalPictureGrants;
class CPageDataOffers;

// Registers our scheme on first use; later calls do nothing.
void EnsureOwnSchemeRegistered();

// The pictures our scheme serves besides the pages (see CLocalPictureGrants).
CLocalPictureGrants &OwnSchemePictures();

// The data the program offers its pages (see CPageDataOffers).
CPageDataOffers &OwnSchemeOffers();
