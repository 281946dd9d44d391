// The weapon a soldier chooses against its current target: its formation's weapon for the kind
// of target and its own situation, or its troop's weapon when the formation leaves that slot
// empty.
#include <gtest/gtest.h>

#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefUnidad.h"
#include "tests/troops/FormacionTropaPrueba.h"

namespace {

// One soldier is taken through a table of situations, and the weapon he picks is recognised by its
// reach. For each case the loop sets his target, his combat flag, his type's shooting flag, his
// crew flag and the formation's close weapon, then asks for the choice. These settings live in
// shared objects and last from case to case, so each one is set or cleared every time.
class ArmaUnidadTest : public FormacionTropaPrueba {
protected:
    // Each formation weapon has a reach of its own, so the choice shows in the reach.
    static void Arma(TDefArma* arma, float rango) { arma->rangoMax = rango; }

    TDefArma pegado, desmantelar, fuego, defensaMaquina, especial;
};

// What the soldier's behaviour aims at.
enum TObjetivo { NINGUNO, SOLDADO_COMUN, TROPA_CON_MAQUINA };

// For a shooter the machine comes before the contact: touching an enemy with a machine's troop as
// target gives 2, not the close weapon's 1.
TEST_F(ArmaUnidadTest, TheFormationsWeaponFollowsTheTargetAndAnEmptySlotFallsBackOnTheTroop) {
    constexpr float kTropa = 9.0f;  // the troop's own choice: its type's special weapon
    struct TCaso {
        const char* nombre;
        bool distancia;
        bool contacto;
        bool tripulante;
        TObjetivo objetivo;
        bool sinPegado;
        float rango;
    };
    const TCaso casos[] = {
        {"a fighter in contact strikes with its close weapon", false, true, false, NINGUNO, false,
         1.0f},
        {"with that slot empty it takes its troop's weapon", false, true, false, NINGUNO, true,
         kTropa},
        {"a fighter takes a machine's troop apart", false, false, false, TROPA_CON_MAQUINA, false,
         2.0f},
        {"a fighter out of contact without target", false, false, false, NINGUNO, false, kTropa},
        {"a crewman defends its machine", false, false, true, SOLDADO_COMUN, false, 4.0f},
        {"a shooter in contact takes a machine apart", true, true, false, TROPA_CON_MAQUINA, false,
         2.0f},
        {"a shooter in contact with a soldier strikes close", true, true, false, SOLDADO_COMUN,
         false, 1.0f},
        {"a shooter out of contact with nothing to burn", true, false, false, SOLDADO_COMUN, false,
         kTropa},
    };
    Arma(&pegado, 1.0f);
    Arma(&desmantelar, 2.0f);
    // No case expects a reach of 3. The slot is filled so that a fire weapon chosen against a
    // target that cannot burn would show.
    Arma(&fuego, 3.0f);
    Arma(&defensaMaquina, 4.0f);
    Arma(&especial, kTropa);
    // Gives the troop a choice of its own that no formation slot has, so falling back on it reads
    // as 9.
    soldado->armaEspecial = &especial;
    filas.armaDesmantelar = &desmantelar;
    filas.armaFuego = &fuego;
    filas.armaDefensaMaquina = &defensaMaquina;
    CTropa* tropa = Tropa(2, &filas);
    CTropa* comun = Tropa(2, &filas, 12.0f, 10.0f);
    CTropa* conMaquina = Tropa(2, &filas, 14.0f, 10.0f);
    // No machine is built: the troop borrows the handle of its own first soldier, which is enough
    // for it to count as having one.
    conMaquina->PonerIdMaquina(conMaquina->DarUnidad(0)->DarHandle());
    CUnidad* unidad = tropa->DarUnidad(0);
    CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
    ASSERT_NE(comportamiento, nullptr);
    // Indexed by TObjetivo, so the order must match the enum. The common target is a soldier's
    // handle, the other one a troop's.
    const int32_t ids[] = {-1, comun->DarUnidad(1)->DarHandle(), conMaquina->DarHandle()};
    for (const TCaso& c : casos) {
        comportamiento->PonerIdObjetivo(ids[c.objetivo]);
        // Only the combat bit is replaced; the behaviour's other flags stay as they are.
        const uint32_t banderas = comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_EN_COMBATE;
        comportamiento->PonerFlags(c.contacto ? banderas | FLAG_COMPORTAMIENTO_EN_COMBATE
                                              : banderas);
        filas.armaPegado = c.sinPegado ? nullptr : &pegado;
        // The flag belongs to the type, so it changes for the targets' soldiers as well as for the
        // one tested.
        soldado->flags = c.distancia ? soldado->flags | FLAG_ATACA_DISTANCIA
                                     : soldado->flags & ~FLAG_ATACA_DISTANCIA;
        unidad->PonerFlags(c.tripulante ? unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO
                                        : unidad->DarFlags() & ~FLAG_UNIDAD_PUESTO_TIPADO);
        TDefArma elegida;
        unidad->ElegirArma(&elegida);
        EXPECT_EQ(elegida.rangoMax, c.rango) << c.nombre;
        // The reach the unit reports must come from the same choice as the weapon itself.
        EXPECT_EQ(unidad->DarRangoMax(), c.rango) << c.nombre;
    }
}

}  // namespace
