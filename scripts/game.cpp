// Game code is linked as one object library; this file keeps it non-empty in every state of
// the tree and holds nothing else.
namespace lk { int gameLibraryAnchor = 0; }
