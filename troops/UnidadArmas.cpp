// The soldier's weapon against its current target: the weapon for the carrier behind it, the
// one its held ability names, its formation's weapon for the kind of target, or else its troop's.
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Entity type of a meadow cell.
constexpr int32_t kTipoEntePradera = 5;

float Distancia2(const CEnte* a, const CEnte* b) {
    if (!b) {
        return 0.0f;
    }
    const TVector2D d = b->DarPosicion2D().Diferencia(a->DarPosicion2D());
    return d.x * d.x + d.z * d.z;
}

bool TropaConMaquina(const CTropa* tropa) { return tropa && tropa->DarIdMaquina() != -1; }

// A structure, a troop with a machine, or a machine soldier or one of a troop with a machine:
// what is taken apart rather than fought.
bool SeDesmantela(CEnte* objetivo) {
    if (!objetivo) {
        return false;
    }
    if (objetivo->ComoEstructura() || TropaConMaquina(objetivo->ComoTropa())) {
        return true;
    }
    const CUnidad* unidad = objetivo->ComoUnidad();
    return unidad && (unidad->EsMaquina() || TropaConMaquina(unidad->DarTropa()));
}

// A structure that takes fire damage, or a meadow cell. (A machine's troop would burn by its
// auxiliary definition, which troops never keep.)
bool SeIncendia(CEnte* objetivo) {
    if (!objetivo) {
        return false;
    }
    if (objetivo->DarTipo() == kTipoEntePradera) {
        return true;
    }
    const CEstructura* estructura = objetivo->ComoEstructura();
    const TDefEstructura* definicion = estructura ? estructura->DarDefEstructura() : nullptr;
    return definicion && definicion->defensas && definicion->defensas->incendio != 0;
}

}  // namespace

void CUnidad::ElegirArma(TDefArma* salida) const {
    CMundo* mundo = DarMundo();
    const int32_t idObjetivo = comportamiento ? comportamiento->DarIdObjetivo() : -1;
    CEnte* objetivo =
        mundo && idObjetivo != -1 ? mundo->DarTablaEntes().BuscarHandle(idObjetivo) : nullptr;
    const TDefArma* arma = ArmaContenedor(objetivo);
    arma = arma ? arma : ArmaHabilidad(objetivo);
    arma = arma || EsMaquina() ? arma : ArmaFormacion(objetivo);
    if (arma) {
        *salida = *arma;
        if (tropa) {
            tropa->AjustarArma(salida);
        }
    } else if (tropa) {
        // The troop's choice already carries its adjustment.
        tropa->ElegirArma(salida, idObjetivo);
    } else {
        *salida = TDefArma{};
        salida->tipoDanyo = DANYO_FINAL;
        salida->coefAreaB = 1.0f;
    }
}

float CUnidad::DarRangoMax() const {
    TDefArma arma;
    ElegirArma(&arma);
    return arma.rangoMax;
}

// The race's weapon for the carrier behind what the troop deals with, while the target is in its
// reach.
const TDefArma* CUnidad::ArmaContenedor(CEnte* objetivo) const {
    const TDefArma* arma = tropa ? tropa->DarDefArmaContenedor() : nullptr;
    return arma && Distancia2(this, objetivo) <= arma->rangoMax * arma->rangoMax ? arma : nullptr;
}

// The weapon of the soldier's type that its behaviour's held ability names, against a target no
// nearer than its minimum range.
const TDefArma* CUnidad::ArmaHabilidad(CEnte* objetivo) const {
    const TDefHabilidad* habilidad = comportamiento ? comportamiento->DarHabilidad() : nullptr;
    const TDefArma* arma =
        habilidad && definicion ? BuscarDefArma(definicion->tipo, habilidad->nombre) : nullptr;
    return arma && objetivo && Distancia2(this, objetivo) >= arma->rangoMin * arma->rangoMin
               ? arma
               : nullptr;
}

// The current formation's weapon for this soldier and target; null when that slot is empty.
const TDefArma* CUnidad::ArmaFormacion(CEnte* objetivo) const {
    const CDefFormacion* formacionTropa = tropa ? tropa->DarFormacion() : nullptr;
    if (!formacionTropa) {
        return nullptr;
    }
    const bool contacto =
        comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE) != 0;
    if ((flags & FLAG_UNIDAD_PUESTO_TIPADO) != 0 && comportamiento) {
        return formacionTropa->armaDefensaMaquina;
    }
    if (AtacaADistancia() && !contacto) {
        return SeIncendia(objetivo) ? formacionTropa->armaFuego : nullptr;
    }
    if (SeDesmantela(objetivo)) {
        return formacionTropa->armaDesmantelar;
    }
    return contacto ? formacionTropa->armaPegado : nullptr;
}
