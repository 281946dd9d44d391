#include "troops/Critter.h"

#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "movement/bodies/CuerpoUnidad.h"

namespace {

// Every critter starts with these hit points.
constexpr int32_t kVidaCritter = 10;

}  // namespace

int CCritter::Init(CMundo* mundo) {
    int resultado = CUnidad::Init(mundo);
    CEnte::PonerTipo(TIPO_CRITTER);
    return resultado;
}

int CCritter::Init(const char* tipo, const TVector3& punto, float angulo, CMundo* mundo) {
    int resultado = CUnidad::Init(tipo, punto, angulo, mundo);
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
