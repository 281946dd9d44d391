// What the troop fights with and how fast it goes: its weapon with the damage bonuses, its defence
// values, and its walking and running speeds.
#include <algorithm>

#include "combat/ComportamientoTropa.h"
#include "defs/Danyo.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/DefRaza.h"
#include "defs/Definiciones.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kComponentesDanyo = 5;
// Soldiers walk a little faster than their troop so they can keep their slots.
constexpr float kFactorVelocidadUnidades = 1.1f;

// The five components of a damage record, in the order MELEE, PROYECTIL, INCENDIO, GOLPE,
// EDIFICIO.
int32_t* Componentes(TDanyo* danyo, int k) {
    int32_t* campos[kComponentesDanyo] = {&danyo->melee, &danyo->proyectil, &danyo->incendio,
                                          &danyo->golpe, &danyo->edificio};
    return campos[k];
}

int32_t Componente(const TDanyo* danyo, int k) {
    return danyo ? *Componentes(const_cast<TDanyo*>(danyo), k) : 0;
}

// Component k of an ability's five increments, whose blocks keep the file's order (building
// before blow).
const TValorHabilidad& Incremento(const TValoresDanyo& valores, int k) {
    const TValorHabilidad* bloques[kComponentesDanyo] = {&valores.melee, &valores.proyectil,
                                                         &valores.incendio, &valores.golpe,
                                                         &valores.edificio};
    return *bloques[k];
}

// Calls f with the ability of each of the troop's modifier effects, in the effects' order.
template <class F>
void PorModificador(const CTropa& tropa, F f) {
    for (int32_t i = 0; i < tropa.DarNumEfectos(); i++) {
        const TDefHabilidad* habilidad = tropa.DarEfecto(i)->habilidad;
        if ((habilidad->flagsTipo & FLAG_MODIFICADOR) != 0) {
            f(*habilidad);
        }
    }
}

// The percentages of component k: 100, the formation's, the modifier effects' increments (each
// a percentage whatever its absolute flag) and the centurion's.
int32_t Porcentaje(const CTropa& tropa, const TDanyo* formacion,
                   TValoresDanyo TDefHabilidad::*efecto, const TDanyo* centurion, int k) {
    int32_t porcentaje = SumaEnteros(100, Componente(formacion, k));
    PorModificador(tropa, [&](const TDefHabilidad& habilidad) {
        porcentaje =
            SumaEnteros(porcentaje, TruncarAEntero(Incremento(habilidad.*efecto, k).valor));
    });
    return SumaEnteros(porcentaje, Componente(centurion, k));
}

// The weapon of a troop that has none.
TDefArma ArmaPorDefecto() {
    TDefArma arma;
    arma.tipoDanyo = 2;
    arma.tipologiaDanyo = 0;
    arma.coefAreaB = 1.0f;
    return arma;
}

void CopiarArma(TDefArma* salida, const TDefArma* arma) {
    *salida = arma ? *arma : ArmaPorDefecto();
}

}  // namespace

void CTropa::AjustarArma(TDefArma* salida) const {
    const TDefUnidad* centurion = DefCenturion();
    for (int k = 0; k < kComponentesDanyo; k++) {
        const int32_t porcentaje =
            std::max(Porcentaje(*this, formacion ? formacion->bonificacionDanyo : nullptr,
                                &TDefHabilidad::incrementoAtaque,
                                centurion ? centurion->ataqueEspecial : nullptr, k),
                     0);
        int32_t* danyo = Componentes(&salida->danyo, k);
        *danyo =
            TruncarAEntero(static_cast<float>(porcentaje) * 0.01f * static_cast<float>(*danyo));
    }
}

void CTropa::DarExtension(TExtensionEnte* extension) const {
    *extension = TExtensionEnte{};
    // A formation naming no defence state of the type leaves the troop without defence values.
    if (!armasFormacion) {
        return;
    }
    const TDefUnidad* centurion = DefCenturion();
    TDanyo accion{};
    control.SumarExtensionAccion(&accion);
    for (int k = 0; k < kComponentesDanyo; k++) {
        int32_t suma = Porcentaje(*this, formacion ? formacion->bonificacionDefensa : nullptr,
                                  &TDefHabilidad::incrementoDefensa,
                                  centurion ? centurion->defensaEspecial : nullptr, k);
        suma = std::max(SumaEnteros(suma, Componente(&accion, k)), 0);
        extension->valores[k] = TruncarAEntero(
            static_cast<float>(Componente(&armasFormacion->danyo, k)) * static_cast<float>(suma) *
            0.01f);
    }
}

const TDefUnidad* CTropa::DefCenturion() const {
    const CUnidad* centurion = DarUnidadEspecial(UNIDAD_CENTURION);
    return centurion ? centurion->DarDefUnidad() : nullptr;
}

void CTropa::DarArma(TDefArma* salida) const {
    CopiarArma(salida, arma);
    AjustarArma(salida);
}

void CTropa::ElegirArma(TDefArma* salida, int32_t idObjetivo) const {
    if (!ElegirArmaContenedor(salida, idObjetivo)) {
        CopiarArma(salida, ArmaPropia());
    }
    AjustarArma(salida);
}

// From a carrier, the race's weapon for it while the target lies within its reach.
bool CTropa::ElegirArmaContenedor(TDefArma* salida, int32_t idObjetivo) const {
    if (!DarContenedorObjetivo()) {
        return false;
    }
    if (idObjetivo == -1 && comportamiento) {
        idObjetivo = comportamiento->DarIdObjetivoActual();
    }
    const CEnte* objetivo = idObjetivo != -1 ? BuscarEnte(idObjetivo) : nullptr;
    if (!objetivo) {
        return false;
    }
    DarArmaContenedor(salida);
    const TVector2D d = objetivo->DarPosicion2D().Diferencia(DarPosicion2D());
    return (salida->flags & FLAG_ARMA_CONTENEDOR) != 0 &&
           d.x * d.x + d.z * d.z < salida->rangoMax * salida->rangoMax;
}

// Outside a carrier: the thrown ability's weapon, the weapon whose flags the modifier effects
// ask for, the type's own weapon, or the formation's.
const TDefArma* CTropa::ArmaPropia() const {
    const char* nombreTipo = tipo ? tipo->tipo : nullptr;
    if (control.HabilidadEnCursoArrojadiza()) {
        return control.DarArmaHabilidad();
    }
    if (const uint32_t flagsEfectos = DarFlagsArmaEfectos()) {
        return nombreTipo ? BuscarDefArmaPorFlags(nombreTipo, flagsEfectos) : nullptr;
    }
    return tipo && tipo->armaEspecial ? tipo->armaEspecial : arma;
}

void CTropa::DarArmaContenedor(TDefArma* salida) const {
    CopiarArma(salida, DarDefArmaContenedor());
}

float CTropa::DarAlcanceArmaContenedor() const {
    TDefArma arma;
    DarArmaContenedor(&arma);
    return arma.rangoMax;
}

const TDefArma* CTropa::DarDefArmaContenedor() const {
    const COcupacion* contenedor = DarContenedorObjetivo();
    const CTropa* duenya = contenedor ? contenedor->DarDuenyaTropa() : nullptr;
    const CEstructura* estructura = contenedor ? contenedor->DarDuenyaEstructura() : nullptr;
    const char* estado = nullptr;
    if (duenya && duenya->DarDefUnidad()) {
        estado = duenya->DarDefUnidad()->tipo;
    } else if (estructura && estructura->DarDefEstructura()) {
        estado = estructura->DarDefEstructura()->nombre;
    }
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    return estado && raza ? BuscarDefArmaDeRaza(raza->nombre, estado) : nullptr;
}

float CTropa::DarAlcanceArma() const { return arma ? arma->rangoMax : 0.0f; }

float CTropa::AjusteVelocidad(float base) const {
    // Each increment is a percentage of the base whatever its absolute flag.
    float ajuste = 0.0f;
    PorModificador(*this, [&](const TDefHabilidad& habilidad) {
        ajuste += base * habilidad.incrementoVelocidad.valor * 0.01f;
    });
    const bool frenando =
        movimiento && (movimiento->DarFlags() & FLAG_MOVIMIENTO_FRENANDO) != 0;
    if (EstaCorriendo() && !frenando) {
        // Running is FISICO's increment, whether or not its effect is on the troop.
        const TDefHabilidad* fisico = BuscarDefHabilidad(NombreInterno("FISICO"));
        if (fisico) {
            ajuste += base * fisico->incrementoVelocidad.valor * 0.01f;
        }
    }
    return ajuste;
}

float CTropa::DarVelocidadAndar() const {
    const float base = formacion ? formacion->velocidad : 0.0f;
    return base + AjusteVelocidad(base);
}

float CTropa::DarVelocidadCorrer() const {
    const float base = formacion ? formacion->velocidadCorrer : 0.0f;
    return base + AjusteVelocidad(base);
}

float CTropa::DarVelocidad() const {
    if (movimiento && (movimiento->DarFlags() & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0) {
        return movimiento->DarVelocidadFija();
    }
    return EstaCorriendo() ? DarVelocidadCorrer() : DarVelocidadAndar();
}

void CTropa::PonerVelocidadMovimiento(float velocidad) {
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CMovimientoUnidad* suyo = nodo->elemento->DarMovimiento()) {
            suyo->PonerVelocidad(velocidad * kFactorVelocidadUnidades);
        }
    }
    if (movimiento) {
        movimiento->PonerVelocidad(velocidad);
    }
    for (int32_t f = 0; f < numFilas; f++) {
        filas[f].PonerVelocidad(velocidad);
    }
}

void CTropa::PonerCorrer(bool correr) {
    if (correr && (!formacion || (formacion->flags & FLAG_CORRER) == 0)) {
        return;
    }
    flags = correr ? flags | FLAG_TROPA_CORRIENDO : flags & ~FLAG_TROPA_CORRIENDO;
    PonerVelocidadMovimiento(DarVelocidad());
    if (correr) {
        control.LimpiarAcompanyantes();
    }
}

void CTropa::PonerOpciones(uint32_t bits) {
    opciones |= bits;
    if ((bits & OPCION_CORRER) != 0) {
        PonerCorrer(true);
    }
}

void CTropa::QuitarOpciones(uint32_t bits) {
    opciones &= ~bits;
    if ((bits & OPCION_CORRER) != 0) {
        PonerCorrer(false);
    }
}

bool CTropa::AtacaADistancia() const {
    return (tipo && (tipo->flags & FLAG_ATACA_DISTANCIA) != 0) ||
           control.HabilidadEnCursoArrojadiza();
}
