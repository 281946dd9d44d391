// The wall ladder as a structure: its access between the foot and the top, the one troop it
// serves while the troop is split across the levels, where throwers and others stand to use it,
// its fall that kills those on it and splits the climbing troop by level, and its save.
#include "combat/actions/EscalaMuralla.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/AccesoFortaleza.h"
#include "map/AccesoMuralla.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "structures/FabricaEstructuras.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/structures/GuardadoEstructuraPrueba.h"
#include "world/NombresInternos.h"

namespace {

// The section gets this id and the ladder is built against it, so DarPosicion answers 7 for a
// place up on the wall and -1 for the foot.
constexpr int32_t kIdSeccion = 7;
// The fall test spends this in two blows, 99 and then 1, to tell a damaged ladder from a fallen
// one.
constexpr int32_t kVidaEscala = 100;

TVector2D P(float x, float z) { return CrearVector2D(x, z); }

// Roma's fortress over x from 20 on, with a wall section of id 7, and ladder definitions.
class EscalaMurallaTest : public MundoComportamientos {
protected:
    // The order matters: the ladder is built last because its Init names the ESCALA_MURO
    // definition and section 7, and it is then hooked to the fortress, so all three have to be in
    // place first.
    void SetUp() override {
        MundoComportamientos::SetUp();
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "ESCALA_MURO");
        definicion->tipo = InternarNombre("ESCALA");
        definicion->vida = kVidaEscala;
        DarListaDefEstructuras()->Anyadir(definicion);
        // This flag is what sets ARROJADOR apart from the default troop type in the tests of where
        // a troop is sent; or-ing it in keeps whatever flags the helper gave the unit.
        CDefinicionesTropaPrueba::Unidad("ARROJADOR", "INFANTERIA_LIGERA", -1, "CUADRO")->flags |=
            FLAG_DERRIBA_ESCALAS;
        // Only cells with x from 20 to 29 count as inside. The ladder at x = 10 and a troop at
        // (11, 20) lie outside them, so such a troop is up on the wall only through its section
        // pointer, not through where it stands.
        for (int z = 0; z < 30; z++) {
            for (int x = 20; x < 30; x++) {
                mundo.DarMapa().DarCasilla(x, z).palabra[0] |= FLAG_INTERIOR_FORTALEZA;
            }
        }
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(20, 0), P(30, 30));
        fortaleza->duenyo = 0;
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        seccion = new CMuralla;
        seccion->id = kIdSeccion;
        ASSERT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
        escala = Escala(galia);
    }
    // Tests leave troops and soldiers pointing at the section, which the map owns. The pointers
    // are cleared at both levels, troop and soldier, before the base class takes the world down,
    // so that no movement object still refers to the section by then.
    void TearDown() override {
        ParaCadaTropa(mundo.DarCivilizaciones(), [](CTropa* tropa) {
            PonerEnMuralla(tropa, nullptr);
            for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
                nodo->elemento->DarMovimientoBase()->PonerMuralla(nullptr);
            }
        });
        MundoComportamientos::TearDown();
    }

    // A ladder of the civilization at (10, 20), heading 0, against the section, hooked to the
    // fortress.
    CEscalaMuralla* Escala(const CCivilizacion* civilizacion) {
        auto* nueva = new CEscalaMuralla;
        // GoogleTest's ASSERT macros need a function returning void, so this helper can only use
        // EXPECT: a failed Init is reported, yet the ladder is still hooked and returned.
        EXPECT_EQ(nueva->Init(0, kIdSeccion, CrearVector3(10.0f, 0.0f, 20.0f), 0.0f,
                              "ESCALA_MURO", "Escala", &mundo, civilizacion, false),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEnganche(nueva, 0), 0);
        return nueva;
    }
    // Sets the troop's own level only. Each soldier keeps a level of its own in its movement,
    // which Repartir sets separately; that is how a troop can be split across the levels.
    static void PonerEnMuralla(CTropa* tropa, CMuralla* muralla) {
        if (tropa->DarMovimiento()) {
            tropa->DarMovimiento()->PonerMuralla(muralla);
        }
    }
    // The troop on the section; of its soldiers, those up to arriba (excluded) too.
    void Repartir(CTropa* tropa, int arriba) {
        // The troop itself goes on the section whatever arriba is, even 0, so a test that wants it
        // wholly on the ground must also call PonerEnMuralla with null. With four soldiers and
        // arriba = 2, soldiers 0 and 1 are up and 2 and 3 below.
        PonerEnMuralla(tropa, seccion);
        for (int i = 0; i < tropa->DarUnidades().DarNumElementos(); i++) {
            Soldado(tropa, i)->DarMovimientoBase()->PonerMuralla(i < arriba ? seccion : nullptr);
        }
    }
    int32_t NumTropas(CCivilizacion* civilizacion) {
        return civilizacion->DarTropas().DarNumElementos();
    }
    // True writes the ladder to the test's file and false reads the file into it; 0 means success.
    // Both ways share one path, so each write replaces the previous save.
    int PasarEscala(CEscalaMuralla* objeto, bool escribir) {
        return prueba::PasarEstructura(ruta, &mundo, objeto, escribir);
    }

    CFortaleza* fortaleza = nullptr;  // owned by the map, as are its section and the ladder
    CMuralla* seccion = nullptr;
    CEscalaMuralla* escala = nullptr;
};

TEST_F(EscalaMurallaTest, ItsAccessLeadsFromItsFootToItsTopOverTheSection) {
    const TAccesoMuralla* acceso = escala->DarAcceso();
    ASSERT_NE(acceso, nullptr);
    EXPECT_FLOAT_EQ(acceso->puntoA.x, 10.9f) << "the top";
    EXPECT_FLOAT_EQ(acceso->puntoA.z, 20.0f);
    EXPECT_FLOAT_EQ(acceso->puntoB.x, 9.7f) << "the foot";
    EXPECT_FLOAT_EQ(acceso->puntoB.z, 20.0f);
    EXPECT_FLOAT_EQ(acceso->direccion.x, -1.0f);
    EXPECT_FLOAT_EQ(acceso->entradas[0].x, 1.0f);
    EXPECT_FLOAT_EQ(acceso->entradas[1].x, -1.0f);
    EXPECT_EQ(acceso->muralla, seccion);
    EXPECT_EQ(acceso->otraMuralla, nullptr);
    EXPECT_EQ(acceso->tipo, ACCESO_ESCALA);
    EXPECT_EQ(acceso->handle, -1) << "nothing to enter at its top";
    EXPECT_EQ(acceso->extra, escala->DarHandle()) << "a passage over it finds the ladder";
    EXPECT_EQ(DarAccesoGancho(fortaleza, escala), acceso) << "the fortress's hook answers it";
    EXPECT_EQ(escala->DarTipoEstructura(), ESCALA);
    EXPECT_EQ(escala->DarCivilizacion(), galia);
    EXPECT_TRUE(escala->EsHostilPara(roma));
    EXPECT_FALSE(escala->EsHostilPara(galia));
    EXPECT_FALSE(escala->EsHostilPara(nullptr));
    EXPECT_EQ(BuscarEscalaMuralla(&mundo, escala->DarHandle()), escala);
}

// PonerTropa marks every soldier's movement with the ladder's handle, and the release in
// Actualizar must clear those marks as well as the ladder's own troop id.
TEST_F(EscalaMurallaTest, ItServesATroopUntilTheWholeTroopIsOnOneLevel) {
    CTropa* tropa = Tropa(galia, 10.0f);
    escala->PonerTropa(tropa->DarHandle());
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(Soldado(tropa, i)->DarMovimiento()->DarIdPaso(), escala->DarHandle());
    }
    Repartir(tropa, 2);
    escala->Actualizar();
    EXPECT_EQ(escala->DarIdTropa(), tropa->DarHandle()) << "half up, half below";
    Repartir(tropa, 4);
    escala->Actualizar();
    EXPECT_EQ(escala->DarIdTropa(), -1) << "the last one arrived";
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(Soldado(tropa, i)->DarMovimiento()->DarIdPaso(), -1);
    }

    // The ladder is taken again so that the other way of losing its troop can be tried. Repartir
    // with 0 clears the soldiers but leaves the troop on the section, so the next line takes the
    // troop off too before it is destroyed.
    escala->PonerTropa(tropa->DarHandle());
    Repartir(tropa, 0);
    PonerEnMuralla(tropa, nullptr);
    mundo.DestruirTropa(tropa);
    escala->Actualizar();
    EXPECT_EQ(escala->DarIdTropa(), -1) << "a troop that is gone lets it go";
}

TEST_F(EscalaMurallaTest, AThrowerOnTheWallOrInsideIsSentToTheTopAndOthersToTheFoot) {
    CTropa* arrojadores = Tropa(roma, 10.0f, "ARROJADOR");
    CTropa* otros = Tropa(roma, 10.0f);
    struct Caso {
        const char* nombre;
        CTropa* tropa;
        TVector2D posicion;
        bool enMuralla;
        bool arriba;
    };
    const Caso casos[] = {
        {"a thrower on the wall", arrojadores, P(11, 20), true, true},
        {"a thrower inside the fortress", arrojadores, P(25, 20), false, true},
        {"a thrower outside", arrojadores, P(8, 20), false, false},
        {"another troop on the wall", otros, P(11, 20), true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.tropa->Colocar(caso.posicion, true);
        PonerEnMuralla(caso.tropa, caso.enMuralla ? seccion : nullptr);
        TVector2D punto;
        // Starts at a value that is neither answer, so a DarPosicion that left the id unwritten
        // would fail in every case.
        int id = 99;
        escala->DarPosicion(caso.tropa, &punto, &id);
        EXPECT_FLOAT_EQ(punto.x, caso.arriba ? 10.9f : 9.7f);
        EXPECT_FLOAT_EQ(punto.z, 20.0f);
        EXPECT_EQ(id, caso.arriba ? kIdSeccion : -1);
    }
}

TEST_F(EscalaMurallaTest, SoldiersOfATroopAtTheTopStandHalfAUnitFromItTowardsTheirPlaces) {
    CTropa* arrojadores = Tropa(roma, 10.0f, "ARROJADOR");
    Repartir(arrojadores, 4);
    const TVector2D arriba = escala->DarAcceso()->puntoA;
    // The two distances lie either side of the half unit: with the troop 0.4 from the top its
    // soldiers are gathered around the top, and at 0.6 each one gets its own formation place.
    for (const float distancia : {0.4f, 0.6f}) {
        SCOPED_TRACE(distancia);
        arrojadores->Colocar(arriba.Sumar(P(0.0f, distancia)), true);
        for (int i = 0; i < 4; i++) {
            CUnidad* unidad = Soldado(arrojadores, i);
            const TVector2D lugar =
                arrojadores->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
            TVector2D punto;
            int id = -1;
            escala->DarPosicion(unidad, &punto, &id);
            EXPECT_EQ(id, kIdSeccion);
            if (distancia > 0.5f) {
                EXPECT_FLOAT_EQ(punto.x, lugar.x) << "its own place";
                EXPECT_FLOAT_EQ(punto.z, lugar.z);
                continue;
            }
            const TVector2D desde = punto.Diferencia(arriba);
            const TVector2D hacia = lugar.Diferencia(arriba);
            EXPECT_NEAR(std::sqrt(desde.ModuloCuadrado()), 0.5f, 1e-5f);
            // The cross product is zero when the point lies on the line through the top and the
            // soldier's place, but that also holds on the opposite side; the dot product below
            // rules that out.
            EXPECT_NEAR(desde.x * hacia.z - desde.z * hacia.x, 0.0f, 1e-4f) << "towards its place";
            EXPECT_GE(desde.x * hacia.x + desde.z * hacia.z, 0.0f);
        }
    }
}

TEST_F(EscalaMurallaTest, ItsFallKillsThoseOnItAndSplitsTheClimbingTroopByLevel) {
    struct Caso {
        const char* nombre;
        int arriba;        // soldiers on the wall, the first ones; the troop is on the wall
        int nuevas;        // troops made
    };
    // Each case raises a ladder of its own, since the case ends with it fallen. Soldiers 0 and 1
    // are its users and die both times. With two up, soldiers 2 and 3 are on the ground and leave
    // for a new troop of two; with four up they share the troop's level and stay in it.
    for (const Caso& caso : {Caso{"half below", 2, 1}, Caso{"all up", 4, 0}}) {
        SCOPED_TRACE(caso.nombre);
        CEscalaMuralla* caida = Escala(galia);
        CTropa* tropa = Tropa(galia, 10.0f);
        Repartir(tropa, caso.arriba);
        CUnidad* subiendo[2] = {Soldado(tropa, 0), Soldado(tropa, 1)};
        CUnidad* abajo[2] = {Soldado(tropa, 2), Soldado(tropa, 3)};
        for (CUnidad* unidad : subiendo) {
            caida->AnyadirUsuario(unidad->DarHandle());
        }
        // Counted after the climbing troop is made, so the difference holds only the troops that
        // the fall creates.
        const int32_t antes = NumTropas(galia);
        EXPECT_FALSE(caida->RecibirDanyo(kVidaEscala - 1, 0, P(10, 20)));
        EXPECT_GT(subiendo[0]->DarVida(), 0) << "a standing ladder hurts nobody";
        EXPECT_TRUE(caida->RecibirDanyo(1, 0, P(10, 20)));
        for (CUnidad* unidad : subiendo) {
            EXPECT_LE(unidad->DarVida(), 0);
        }
        EXPECT_EQ(caida->DarUsuarios().DarNumElementos(), 0);
        EXPECT_NE(tropa->DarFlags() & 0x8, 0u);
        ASSERT_EQ(NumTropas(galia), antes + caso.nuevas);
        for (CUnidad* unidad : abajo) {
            EXPECT_GT(unidad->DarVida(), 0);
            // Compares two truths: the survivors have changed troop exactly when the case expects
            // a new one.
            EXPECT_EQ(unidad->DarTropa() != tropa, caso.nuevas == 1);
            if (caso.nuevas == 1) {
                EXPECT_STREQ(unidad->DarTropa()->DarNombreTipo(), "SOLDADO");
                EXPECT_EQ(unidad->DarTropa()->DarUnidades().DarNumElementos(), 2);
            }
        }
    }
}

TEST_F(EscalaMurallaTest, AClimberIsAUserFromItsClimbUntilItsStopIsDropped) {
    CUnidad* soldado = Soldado(Tropa(galia, 10.0f), 0);
    CMovimientoUnidad* movimiento = soldado->DarMovimiento();
    movimiento->PonerEscalada(true, escala->DarHandle(), 2.0f);
    // The second call names no ladder, and it must neither remove the soldier nor enter it twice:
    // the count below is still 1.
    movimiento->PonerEscalada(true, -1, 2.0f);
    ASSERT_EQ(escala->DarUsuarios().DarNumElementos(), 1);
    EXPECT_EQ(escala->DarUsuarios()[0], soldado->DarHandle());
    auto* parada = new TParadaRuta;
    // The stop carries the ladder's handle, and releasing it takes the soldier off that ladder's
    // users.
    parada->idEstructura = escala->DarHandle();
    movimiento->LiberarParada(parada, true);
    EXPECT_EQ(escala->DarUsuarios().DarNumElementos(), 0);
}

// The list accepts duplicates and does not keep its order. From 5, 6, 5 the first 5 goes and the
// last entry fills its place, giving 5, 6; closing the gap by shifting would give 6, 5. Removing
// an id that is not there answers false.
TEST_F(EscalaMurallaTest, RemovingAUserWithoutAllLeavesItsSecondEntry) {
    for (int32_t id : {5, 6, 5}) {
        escala->AnyadirUsuario(id);
    }
    EXPECT_TRUE(escala->QuitarUsuario(5, false));
    ASSERT_EQ(escala->DarUsuarios().DarNumElementos(), 2);
    EXPECT_EQ(escala->DarUsuarios()[0], 5) << "the last one moved into the hole";
    EXPECT_EQ(escala->DarUsuarios()[1], 6);
    EXPECT_FALSE(escala->QuitarUsuario(8, true));
}

TEST_F(EscalaMurallaTest, SaveLoadSaveKeepsUsersTroopAndCivilizationByteForByte) {
    CTropa* tropa = Tropa(galia, 10.0f);
    escala->PonerTropa(tropa->DarHandle());
    // These ids are plain numbers chosen by the test, not handles taken from soldiers; they are
    // out of order so that a load that sorted them would show.
    for (int32_t id : {31, 12, 47}) {
        escala->AnyadirUsuario(id);
    }
    ASSERT_EQ(PasarEscala(escala, true), 0);
    // Kept in memory because the copy's save further down overwrites the same file.
    const prueba::TBytesArchivo primera = prueba::Leer(ruta);

    // The loaded copy is never hooked to the map, so the test owns it, unlike the fixture's
    // ladder. Loading still ties it to the live fortress and section, as the checks below show.
    std::unique_ptr<CEstructura> cargada(CrearEstructuraPorTipo(kCodigoClaseEscalaMuralla));
    ASSERT_NE(cargada, nullptr);
    auto* copia = static_cast<CEscalaMuralla*>(cargada.get());
    ASSERT_EQ(PasarEscala(copia, false), 0);
    EXPECT_EQ(copia->DarIdTropa(), tropa->DarHandle());
    EXPECT_EQ(copia->DarIndiceCivilizacion(), galia->DarIndice());
    EXPECT_EQ(copia->DarFortaleza(), fortaleza);
    ASSERT_EQ(copia->DarUsuarios().DarNumElementos(), 3);
    EXPECT_EQ(copia->DarUsuarios()[0], 31);
    EXPECT_EQ(copia->DarUsuarios()[2], 47);
    ASSERT_NE(copia->DarAcceso(), nullptr);
    EXPECT_EQ(copia->DarAcceso()->muralla, seccion);
    ASSERT_EQ(PasarEscala(copia, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primera);

    // The users' count sits 24 bytes from the end, before three ids, the troop and the
    // civilization: one past the file's end is refused and leaves nothing half read.
    prueba::TBytesArchivo danyados = primera;
    const size_t cuenta = danyados.size() - 24;
    ASSERT_EQ(danyados[cuenta], 3);
    // The count is stored low byte first, as the 3 just checked shows, so setting its fourth byte
    // makes it 0x10000003, over 268 million ids, where only 20 bytes follow it.
    danyados[cuenta + 3] = 0x10;
    prueba::Escribir(ruta, danyados);
    std::unique_ptr<CEstructura> rota(CrearEstructuraPorTipo(kCodigoClaseEscalaMuralla));
    EXPECT_NE(PasarEscala(static_cast<CEscalaMuralla*>(rota.get()), false), 0);
    EXPECT_EQ(static_cast<CEscalaMuralla*>(rota.get())->DarAcceso(), nullptr);
}

}  // namespace
