#pragma once
// The base of the exploring tactics: a tactic with its own exploration grid, saved after the
// tactic's record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/Tactica.h"

class CTropa;
struct TDefHabilidad;

// Updates between two falcon tries.
constexpr int32_t kEsperaHalcon = 30;
// Below this share of its maximum mana an explorer waits longer for its falcon.
constexpr float kManaHalcon = 0.9f;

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
    // A troop short of mana puts its next falcon try off by a draw of up to 30 more updates.
    // Whether it waits.
    static bool EsperarManaHalcon(const CTropa* tropa, uint8_t* cuenta);
    // The falcon sent over the best ranked cell whose centre lies within the reach of the troop.
    // False, and nothing ordered, when the falcon cannot fly now (no definition, already out,
    // or not usable); else true with the centre it went to, or the troop's position when no
    // cell lies within reach.
    bool SoltarHalcon(CTropa* tropa, const TDefHabilidad* halcon, float alcance,
                      TVector2D* punto);

    // The grid follows the explorer of the id from the position towards the one point.
    void SeguirHacia(int32_t id, const TVector2D& posicion, const TVector2D& punto);

    CRejillaExploracion rejilla;
};

// The start of an exploring tactic: explorers whose troop is gone are dropped, the others
// stopped, their first plans spread desfase calls apart from the first call on.
template <class TExplorador>
void EscalonarExploradores(CMundo* mundo, std::vector<std::unique_ptr<TExplorador>>* exploradores,
                           int32_t desfase) {
    int32_t cuenta = 1;
    for (size_t i = 0; i < exploradores->size();) {
        CTropa* tropa = BuscarTropaViva(mundo, (*exploradores)[i]->idTropa);
        if (!tropa) {
            exploradores->erase(exploradores->begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        (*exploradores)[i]->cuentaPlan = static_cast<uint8_t>(cuenta);
        cuenta += desfase;
        DetenerTropa(tropa);
        ++i;
    }
}
