/*
 * Fills the world's obstacle table from a file of fixed 28-byte records. Each obstacle is read
 * whole, pointed at the world's entity table, given the next id and stored in the obstacle table,
 * which then keeps it. Obstacles stored before a failure stay there.
 */
#include "world/FicheroObstaculos.h"

#include <new>

#include "map/Obstaculo.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kVersionObstaculos = 2;
// Kind, centre, radius, two half sizes and angle.
constexpr int64_t kTamRegistroObstaculo = 28;

void LeerObstaculo(CFicheroEscenario* fichero, CObstaculo* obstaculo) {
    obstaculo->tipo = fichero->LeerEntero();
    obstaculo->centro = fichero->LeerPunto2D();
    obstaculo->radio = fichero->LeerFloat();
    obstaculo->mitadX = fichero->LeerFloat();
    obstaculo->mitadZ = fichero->LeerFloat();
    obstaculo->angulo = fichero->LeerFloat();
}

// Gives the obstacle the next id and files it; false, the caller keeping it, when the index
// takes no more.
bool Archivar(CMundo* mundo, CObstaculo* obstaculo) {
    CTablaIds<CObstaculo>& tabla = mundo->DarTablaObstaculos();
    obstaculo->id = tabla.DarSiguienteId();
    return tabla.Insertar(obstaculo->id, obstaculo) == 0;
}

}  // namespace

int LeerFicheroObstaculos(CFicheroEscenario* fichero, CMundo* mundo, bool partidaGuardada) {
    const int32_t version = fichero->LeerEntero();
    // Another version adds no obstacles and gives 0; only a failed read gives 1.
    if (fichero->HaFallado() || version != kVersionObstaculos) {
        return ResultadoLectura(*fichero);
    }
    const int32_t cuenta = fichero->LeerCuenta(kTamRegistroObstaculo);
    for (int32_t i = 0; i < cuenta && !fichero->HaFallado(); i++) {
        auto* obstaculo = new (std::nothrow) CObstaculo;
        if (!obstaculo) {
            return 1;
        }
        LeerObstaculo(fichero, obstaculo);
        obstaculo->PonerTablaEntes(&mundo->DarTablaEntes());
        if (!Archivar(mundo, obstaculo)) {
            delete obstaculo;
            return 1;
        }
        // With partidaGuardada set, the obstacle gets its id and table entry only. A negative
        // result gives 1 without a delete, because the table already holds the obstacle.
        if (!partidaGuardada && mundo->AnyadirObstaculo(obstaculo) < 0) {
            return 1;
        }
    }
    return ResultadoLectura(*fichero);
}
