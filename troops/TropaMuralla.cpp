// A troop standing on a wall: its rows laid across the walkway.
#include "troops/Tropa.h"

// The walkway layout lands with the row table; until then the rows stay where they are.
void CTropa::DistribuirFilasEnMuralla(const TVector2D& /*punto*/,
                                      const CLista<CSegmentoMuralla*>& /*usados*/,
                                      int32_t /*posicionInicio*/) {}
