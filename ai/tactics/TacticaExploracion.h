#pragma once
// The base of the exploring tactics: a tactic with its own exploration grid, saved after the
// tactic's record.
#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/Tactica.h"

class CTacticaExploracion : public CTactica {
public:
    // The block step, the tactic's record, the grid's record, the block step. The first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const CRejillaExploracion& DarRejilla() const { return rejilla; }
    CRejillaExploracion& DarRejilla() { return rejilla; }

protected:
    // The grid on the brain's world with the parameters of the brain's attitude; a grid that
    // cannot be made is left uninitialised, which every query of it tolerates.
    void IniciarRejilla();

    CRejillaExploracion rejilla;
};
