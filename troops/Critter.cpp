/*
 * Builds critters on top of the soldier class. The base name in a definition picks a row of one
 * table, which decides the body and brain made in CrearSubobjetos, while being a flyer or not
 * decides the movement. Both Init overloads run the soldier's start first, and once that succeeds
 * the entity carries TIPO_CRITTER, the mark Buscar checks before it casts. The sector methods pass
 * the critter's handle to the map's own critter calls.
 */
#include "troops/Critter.h"

#include <new>

#include "base/Archivo.h"
#include "combat/FabricaComportamientos.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoCritterVolador.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoArdilla.h"
#include "movement/bodies/CuerpoCiervo.h"
#include "movement/bodies/CuerpoCiervoMiedoso.h"
#include "movement/bodies/CuerpoPajaro.h"
#include "movement/bodies/CuerpoPeces.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "troops/CerebroCritter.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Every critter starts with these hit points.
constexpr int32_t kVidaCritter = 10;

// Body and brain of each kind; a kind not listed gets the plain soldier body and the plain
// critter brain.
struct TClaseCritter {
    const char* base;
    int32_t cuerpo;
    int32_t cerebro;  // -1: none
};

// The search takes the first row that matches, so a second row for the same base would never be
// reached. ALDEANO borrows the deer's body.
constexpr TClaseCritter kClasesCritter[] = {
    {"CIERVO", kCuerpoCiervo, kTipoCerebroCiervo},
    {"ARDILLA", kCuerpoArdilla, kTipoCerebroArdilla},
    {"ALDEANO", kCuerpoCiervo, -1},
    {"CIERVO_MIEDOSO", kCuerpoCiervoMiedoso, kTipoCerebroCiervoMiedoso},
    {"PAJARO", kCuerpoPajaro, kTipoCerebroPajaro},
    {"PECES", kCuerpoPeces, kTipoCerebroPeces},
};

// A null definition, or one without a base, matches no row and ends in nullptr, which sends the
// callers to their defaults.
const TClaseCritter* BuscarClase(const TDefUnidad* definicion) {
    for (const TClaseCritter& clase : kClasesCritter) {
        if (CCritter::EsDeClase(definicion, clase.base)) {
            return &clase;
        }
    }
    return nullptr;
}

// The movement of a new critter, started with it: the critter flight for a flyer, else the
// soldier's walk. Null when out of memory.
CMovimiento* CrearMovimientoNuevo(CCritter* critter) {
    if (critter->EsVoladora()) {
        auto* vuelo = new (std::nothrow) CMovimientoCritterVolador;
        if (vuelo) {
            (void)vuelo->Init(critter);
        }
        return vuelo;
    }
    CMovimientoUnidad* andar = CrearMovimientoUnidad(kTipoMovimientoUnidad);
    if (andar) {
        (void)andar->Init(critter);
    }
    return andar;
}

}  // namespace

bool CCritter::EsDeClase(const TDefUnidad* definicion, const char* clase) {
    // Tests against the interned name, not letter by letter, so the definition's base has to be
    // interned too for a match.
    return definicion && definicion->base && definicion->base == InternarNombre(clase);
}

int32_t CCritter::TipoCuerpoCritter(const TDefUnidad* definicion) {
    const TClaseCritter* clase = BuscarClase(definicion);
    return clase ? clase->cuerpo : kCuerpoUnidad;
}

int32_t CCritter::TipoCerebroCritter(const TDefUnidad* definicion) {
    const TClaseCritter* clase = BuscarClase(definicion);
    // No brain and no row are different answers: ALDEANO finds its row and gives -1, while an
    // unlisted base finds none and gives kTipoCerebroCritter.
    return clase ? clase->cerebro : kTipoCerebroCritter;
}

CCritter* CCritter::Buscar(CMundo* mundo, int32_t id) {
    // An id of -1 means no entity and is not looked up. The type test comes before the cast
    // because the table also holds entities that are not critters.
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente && ente->DarTipo() == TIPO_CRITTER ? static_cast<CCritter*>(ente) : nullptr;
}

int CCritter::CrearSubobjetos() {
    CMovimiento* movimiento = CrearMovimientoNuevo(this);
    // Movement and body are both handed to the critter before the null check, so if one could not
    // be made the other is already attached when 1 is returned.
    PonerMovimiento(movimiento);
    CCuerpoUnidad* cuerpo = CrearCuerpoUnidad(TipoCuerpoCritter(DarDefUnidad()));
    PonerCuerpo(cuerpo);
    if (!movimiento || !cuerpo) {
        return 1;
    }
    CMundo* mundo = DarMundo();
    // The body starts from the critter's definition, position and angle, so these must be set
    // before this method runs. Without a world it gets a null scene.
    int resultado = cuerpo->Init(DarDefUnidad()->motor, this, DarPosicion3D(), DarAngulo(),
                                 mundo ? mundo->DarEscenarioVisual() : nullptr, false);
    if (resultado != 0) {
        return resultado;
    }
    cuerpo->PonerReferenciaDibujo(DarDibujarModelo());
    const int32_t tipoCerebro = TipoCerebroCritter(DarDefUnidad());
    if (tipoCerebro != -1) {
        // The cast holds only while CrearCerebroCritter makes nothing but CCerebroCritter types
        // for the values in the table.
        auto* cerebro = static_cast<CCerebroCritter*>(CrearCerebroCritter(tipoCerebro));
        PonerCerebro(cerebro);
        if (!cerebro) {
            return 1;
        }
        resultado = cerebro->Init(this);
        if (resultado != 0) {
            return resultado;
        }
    }
    return CrearEmisorUnidad();
}

CCerebro* CCritter::CrearCerebroCarga(int32_t tipo) {
    return CrearCerebroCritter(tipo);
}

void CCritter::DibujarDepuracion(IRenderContext* contexto) const {
    DibujarCuerpo(contexto);
    if (DarCerebro()) {
        DarCerebro()->DibujarDepuracion(contexto);
    }
}

int CCritter::Init(CMundo* mundo) {
    int resultado = CUnidad::Init(mundo);
    // Set after the soldier's start so that the critter type is the one that stays.
    CEnte::PonerTipo(TIPO_CRITTER);
    return resultado;
}

int CCritter::Init(const char* tipo, const TVector3& punto, float angulo, CMundo* mundo) {
    int resultado = CUnidad::Init(tipo, punto, angulo, mundo);
    // Only result 1 is cleaned up here; other errors go back with the critter as the soldier's
    // start left it.
    if (resultado == 1) {
        End();
        return resultado;
    }
    if (resultado != 0) {
        return resultado;
    }
    PonerVida(kVidaCritter);
    // A critter's speeds are its definition's as held: the turn step is radians a tick, not the
    // soldiers' radians a second.
    if (CMovimiento* movimiento = DarMovimientoBase()) {
        movimiento->PonerVelocidad(DarDefUnidad()->velocidad);
        movimiento->PonerVelocidadGiro(DarDefUnidad()->velocidadGiro);
    }
    if (DarCuerpo()) {
        DarCuerpo()->PonerReposo();
    }
    CEnte::PonerTipo(TIPO_CRITTER);
    return 0;
}

int CCritter::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The steps follow the order of the file and stop at the first error, whose code is returned.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CUnidad::Serializar(archivo, contexto);
    }
    return resultado == 0 ? SaltarBloqueArchivo(archivo) : resultado;
}

void CCritter::AnyadirASector(const TCasilla& casilla) {
    DarMapa()->AnyadirCritterACasilla(DarHandle(), casilla);
}

void CCritter::QuitarDeSector(const TCasilla& casilla) {
    DarMapa()->QuitarCritterDeCasilla(DarHandle(), casilla);
}

void CCritter::MoverDeSector(const TCasilla& antes, const TCasilla& despues) {
    DarMapa()->MoverCritterDeCasilla(DarHandle(), antes, despues);
}
