// The roof over a gate section: its fall kills the soldiers walking on that section and nobody
// else, once; its approach point, its hostility as its fortress's, and its save.
#include "structures/Tejado.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "movement/Movimiento.h"
#include "structures/FabricaEstructuras.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/NombresInternos.h"

namespace {

// The ids are what a saved roof and its approach point use to name a section, so the two must
// differ.
constexpr int32_t kIdPuerta = 40;
constexpr int32_t kIdMuro = 41;

// A fortress of player 0 with its gate section and another section, and a roof of 50 hit points
// at (15, 10) over the gate section.
class TejadoTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        CDefinicionesTropaPrueba::Unidad("AGUILA", "INFANTERIA_LIGERA", -1, "CUADRO")->flags =
            FLAG_VOLADORA;
        auto* definicion = CrearDefinicion<TDefEstructura>();
        // The defaults come first, as the fields set below would otherwise be overwritten.
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "TECHO");
        definicion->tipo = InternarNombre("TEJADO");
        definicion->vida = 50;
        // The definition must be in the list before the roof is made, since Init is given only its
        // name.
        DarListaDefEstructuras()->Anyadir(definicion);
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(0, 0), CrearVector2D(15, 30));
        fortaleza->duenyo = 0;
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        // The sections come before the roof because its Init takes the gate section's pointer.
        puerta = Seccion(kIdPuerta, MURALLA_PUERTA);
        muro = Seccion(kIdMuro, MURALLA_NORMAL);
        tejado = new CTejado;
        ASSERT_EQ(tejado->Init(CrearVector3(15.0f, 0.0f, 10.0f), 0.0f, "TECHO", "Techo", &mundo,
                               fortaleza, puerta),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirTejado(0, tejado), 0);
    }
    // The fortress takes the section over, so no test deletes one.
    CMuralla* Seccion(int32_t id, int32_t tipo) {
        auto* seccion = new CMuralla;
        seccion->id = id;
        seccion->tipo = tipo;
        EXPECT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
        return seccion;
    }
    // Soldier n of the troop at (x, 10), routed on the section (none: off the walls).
    static CUnidad* SoldadoEn(CTropa* tropa, int n, float x, CMuralla* seccion) {
        // Every soldier is put at z 10, in line with the roof, so only x and the section tell them
        // apart. A test that gives a section clears it again before it ends, so no unit is left
        // pointing at it.
        CUnidad* unidad = Soldado(tropa, n);
        unidad->PonerPosicion(CrearVector3(x, 0.0f, 10.0f));
        unidad->DarMovimientoBase()->PonerMuralla(seccion);
        return unidad;
    }
    int PasarTejado(CTejado* objeto, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, objeto, &mundo);
    }

    CFortaleza* fortaleza = nullptr;  // owned by the map, as are its sections and the roof
    CMuralla* puerta = nullptr;
    CMuralla* muro = nullptr;
    CTejado* tejado = nullptr;
};

// The victims belong to the roof's own side, so the fall spares nobody for being a friend.
TEST_F(TejadoTest, ItsFallKillsTheSoldiersWalkingOnItsSectionOnly) {
    CTropa* tropa = Tropa(roma, 14.0f);
    CTropa* aguilas = Tropa(galia, 16.0f, "AGUILA");
    ASSERT_NE(aguilas, nullptr);
    // The section decides, not the distance: the two who die stand 1 unit to either side of the
    // roof at x 15, while three who live stand right under it.
    const struct {
        const char* nombre;
        CUnidad* unidad;
        bool muere;
    } soldados[] = {
        {"on the gate section", SoldadoEn(tropa, 0, 14.0f, puerta), true},
        {"on the gate section too", SoldadoEn(tropa, 1, 16.0f, puerta), true},
        {"on another section", SoldadoEn(tropa, 2, 15.0f, muro), false},
        {"off the walls", SoldadoEn(tropa, 3, 15.0f, nullptr), false},
        {"flying on the gate section", SoldadoEn(aguilas, 0, 15.0f, puerta), false},
    };
    int32_t vidas[5];
    for (int i = 0; i < 5; i++) {
        vidas[i] = soldados[i].unidad->DarVida();
        ASSERT_GT(vidas[i], 0);
    }
    // 49 of the 50 hit points leave the roof standing with one, and false says so; the next single
    // point brings it down.
    EXPECT_FALSE(tejado->RecibirDanyo(49, 0, CrearVector2D(15, 10)));
    EXPECT_EQ(soldados[0].unidad->DarVida(), vidas[0]) << "a standing roof hurts nobody";
    EXPECT_TRUE(tejado->RecibirDanyo(1, 0, CrearVector2D(15, 10)));
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(soldados[i].nombre);
        // A dead soldier is only required to have no life left, while the survivors must have lost
        // none at all.
        if (soldados[i].muere) {
            EXPECT_LE(soldados[i].unidad->DarVida(), 0);
        } else {
            EXPECT_EQ(soldados[i].unidad->DarVida(), vidas[i]);
        }
    }
    // The units must not keep pointers to the sections when the fixture is taken down.
    for (const auto& soldado : soldados) {
        soldado.unidad->DarMovimientoBase()->PonerMuralla(nullptr);
    }
}

TEST_F(TejadoTest, ARoofOverNoSectionKillsNobodyOffTheWalls) {
    // A soldier off the walls has no section either, so a plain comparison of the two null
    // pointers would match and kill him.
    tejado->PonerMurallaPuerta(nullptr);
    CUnidad* fuera = SoldadoEn(Tropa(roma, 15.0f), 0, 15.0f, nullptr);
    const int32_t vida = fuera->DarVida();
    EXPECT_TRUE(tejado->RecibirDanyo(100, 0, CrearVector2D(15, 10)));
    EXPECT_EQ(fuera->DarVida(), vida);
}

TEST_F(TejadoTest, HittingAFallenRoofDoesNothingAndSaysItIsDown) {
    // The roof falls before the troop exists, so only the second blow could hurt the soldier.
    EXPECT_TRUE(tejado->RecibirDanyo(100, 0, CrearVector2D(15, 10)));
    CTropa* tropa = Tropa(roma, 15.0f);
    CUnidad* debajo = SoldadoEn(tropa, 0, 15.0f, puerta);
    const int32_t vida = debajo->DarVida();
    EXPECT_TRUE(tejado->RecibirDanyo(100, 0, CrearVector2D(15, 10)));
    EXPECT_EQ(debajo->DarVida(), vida);
    // Life stops at 0 and does not go below it, though 200 points of damage were dealt to a roof
    // of 50.
    EXPECT_EQ(tejado->DarVida(), 0);
    debajo->DarMovimientoBase()->PonerMuralla(nullptr);
}

TEST_F(TejadoTest, ItBurnsAndFallsInBlackSmokeThatLingers) {
    prueba::CEscenarioEstructurasPrueba escenario;
    prueba::CEfectosPrueba efectos;
    escenario.efectos = &efectos;
    mundo.PonerEscenarioVisual(&escenario);
    // The fire becomes effect 1 and the smoke effect 2; the refused second fire uses up no id.
    ASSERT_TRUE(tejado->CrearEfectoFuego());
    EXPECT_FALSE(tejado->CrearEfectoFuego()) << "one fire at a time";
    tejado->CrearEfectoHumo();
    EXPECT_EQ(efectos.tipos, (std::vector<int32_t>{kEfectoFuegoConHumoNegro, 4}));
    EXPECT_EQ(efectos.Configuracion(1, 0),
              (std::vector<float>{0.09f, 0.8f, 6.0f, 0.0f, 1.3f, 0.7f, 1.0f, 3.0f, 3.0f}));
    EXPECT_EQ(efectos.Configuracion(1, 1),
              (std::vector<float>{0.15f, 0.07f, 0.0f, 1.7f, 1.0f, 3.0f, 3.0f}));
    // The smoke on its own has the same values as the smoke part of the fire, except for a width
    // of 2.5 in place of 3.
    EXPECT_EQ(efectos.Configuracion(2, 0),
              (std::vector<float>{0.15f, 0.07f, 0.0f, 1.7f, 1.0f, 2.5f, 2.5f}));
    EXPECT_EQ(efectos.registrados, (std::vector<int32_t>{1, 2}));
    // Only the smoke is released with a delay; the fire has no release here.
    ASSERT_EQ(efectos.liberaciones.size(), 1u);
    EXPECT_EQ(efectos.liberaciones[0].id, 2);
    EXPECT_EQ(efectos.liberaciones[0].valor, 150) << "the smoke outlives the fall";
    mundo.PonerEscenarioVisual(nullptr);
}

TEST_F(TejadoTest, ItsApproachPointIsItsPositionOnItsSection) {
    CTropa* tropa = Tropa(galia, 25.0f);
    // The asker makes no difference and may even be null. The casts give both entries the one type
    // that the braced list needs.
    for (const CEnte* quien : {static_cast<const CEnte*>(tropa), static_cast<const CEnte*>(nullptr)}) {
        TVector2D punto;
        // Starts at -1, the answer a gate gives, so the section's id can only come from the call.
        int idMuralla = -1;
        tejado->DarPosicion(quien, &punto, &idMuralla);
        EXPECT_EQ(punto.x, 15.0f);
        EXPECT_EQ(punto.z, 10.0f);
        EXPECT_EQ(idMuralla, kIdPuerta);
    }
}

// An ally of the owner counts as a friend, and a roof whose fortress has no owner (-1) is hostile
// to nobody tried here.
TEST_F(TejadoTest, ItIsHostileToThoseNotAlliedWithItsFortressOwner) {
    const struct {
        int32_t duenyo;
        CCivilizacion* civilizacion;
        bool hostil;
    } casos[] = {{0, roma, false}, {0, etruria, false}, {0, galia, true}, {-1, galia, false}};
    for (const auto& caso : casos) {
        // The owner changes under a roof that already stands, so the answer has to be read from
        // the fortress at each call and not kept from Init.
        fortaleza->duenyo = caso.duenyo;
        EXPECT_EQ(tejado->EsHostilPara(caso.civilizacion), caso.hostil)
            << "owner " << caso.duenyo << ", player " << caso.civilizacion->DarJugador();
    }
}

TEST_F(TejadoTest, SaveLoadSaveGivesTheSameBytes) {
    (void)tejado->RecibirDanyo(20, 0, CrearVector2D(15, 10));
    // The roof is saved damaged, with 50 - 20 = 30 hit points, so a load that took the life from
    // the definition would show.
    ASSERT_EQ(PasarTejado(tejado, true), 0);
    const prueba::TBytesArchivo primera = prueba::Leer(ruta);

    auto* cargado = static_cast<CTejado*>(CrearEstructuraPorTipo(kCodigoClaseTejado));
    ASSERT_EQ(PasarTejado(cargado, false), 0);
    EXPECT_EQ(cargado->DarFortaleza(), fortaleza);
    // The file names the section by its id, and the load finds the same object again among the
    // fortress's sections.
    EXPECT_EQ(cargado->DarMurallaPuerta(), puerta);
    EXPECT_EQ(cargado->DarVida(), 30);
    EXPECT_EQ(cargado->DarTipoEstructura(), TEJADO);
    ASSERT_EQ(PasarTejado(cargado, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primera);
    // It was never added to the map, so the test deletes it.
    delete cargado;

    // The section's id is the last 4 bytes: one that names no section is refused.
    prueba::TBytesArchivo danyados = primera;
    // The low byte of the id goes from 40 to 99, which neither section has.
    danyados[danyados.size() - 4] = 99;
    prueba::Escribir(ruta, danyados);
    auto* perdido = static_cast<CTejado*>(CrearEstructuraPorTipo(kCodigoClaseTejado));
    // The load fails outright and does not give a roof with no section, though a roof may be
    // without one in play.
    EXPECT_NE(PasarTejado(perdido, false), 0);
    delete perdido;
}

}  // namespace
