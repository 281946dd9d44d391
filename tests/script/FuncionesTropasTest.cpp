// The troop queries and watch buffers: troops found by their own or a soldier's name, the damage
// and unit-id records kept in buffer handles, and the diagnostics of wrong buffers and counts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/OrdenBytes.h"
#include "script/FuncionesTropas.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Unidad.h"
#include "world/ListaZonas.h"

namespace {

// A Roman troop "Cohorte" at (5, 5) with two soldiers of 10 hit points, the first named
// "Centurion"; a Gaul troop "Banda" at (25, 5); a structure "Muro"; the zone "Castro" from (0, 0)
// to (10, 10).
class FuncionesTropasTest : public FuncionesMundoPrueba {
public:
    // The base fixture comes first because the world, the two sides and the name registry are used
    // from the next line on. Two soldiers of 10 points give Cohorte the total of 20 that the life
    // buffer test starts from.
    void SetUp() override {
        FuncionesMundoPrueba::SetUp();
        cohorte = NuevaTropa(romanos, CrearVector2D(5, 5));
        mundo.RegistrarNombreEnte(cohorte, "Cohorte");
        centurion = Soldado(cohorte);
        // The second soldier stays unnamed; it keeps the troop populated when the first is
        // removed, and adds its 10 points to the total.
        Soldado(cohorte);
        mundo.RegistrarNombreEnte(centurion, "Centurion");
        banda = NuevaTropa(galos, CrearVector2D(25, 5));
        mundo.RegistrarNombreEnte(banda, "Banda");
        mundo.RegistrarNombreEnte(NuevaEstructura("muro"), "Muro");
        TEntradaZona* castro = nullptr;
        ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(CrearVector2D(0, 0),
                                                              CrearVector2D(10, 10), true, &castro),
                  0);
        PonerNombre(castro->zona, "Castro");
    }
    // Builds a soldier in the test's world and adds it to the troop. The checks are EXPECT because
    // a function that returns a value cannot use ASSERT.
    CUnidad* Soldado(CTropa* tropa) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(&mundo), 0);
        unidad->PonerVidaInicial(10);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        return unidad;
    }
    // Twelve bytes hold the larger of the two records: mark, troop handle and life, four bytes
    // each. The unit-id record needs just the first eight.
    CHandleTrgBuffer* Buffer(int32_t tamano = 12) { return NuevoHandle<CHandleTrgBuffer>(tamano); }

    CTropa* cohorte = nullptr;
    CTropa* banda = nullptr;
    CUnidad* centurion = nullptr;
};

// Each row holds a description, a call that returns its result as text, the expected text and the
// expected diagnostics. Calls without a result return "-", so their diagnostics are what counts.
TEST_F(FuncionesTropasTest, TheTroopQueriesTableOfCases) {
    using F = FuncionesTropasTest;
    using namespace tropas_script;
    using TCaso = TCasoLlamada<F>;
    const std::vector<std::string> ninguno;
    const TCaso casos[] = {
        {"a troop by name is alive",
         [](F& f) { return Bool(f.LlamarBool(EstaTropaViva, {Texto("Cohorte")})); }, "TRUE",
         ninguno},
        {"a soldier's name stands for its troop",
         [](F& f) { return Bool(f.LlamarBool(EstaTropaViva, {Texto("Centurion")})); }, "TRUE",
         ninguno},
        {"a structure's name is no troop",
         [](F& f) { return Bool(f.LlamarBool(EstaTropaViva, {Texto("Muro")})); }, "FALSE", ninguno},
        {"the troop's civilization",
         [](F& f) {
             return Bool(
                 f.LlamarBool(TropaEstaEnCivilizacion, {Texto("Centurion"), Texto("Romanos")}));
         },
         "TRUE", ninguno},
        {"another civilization",
         [](F& f) {
             return Bool(f.LlamarBool(TropaEstaEnCivilizacion, {Texto("Cohorte"), Texto("Galos")}));
         },
         "FALSE", ninguno},
        {"a soldier's name tests its troop's position in a zone",
         [](F& f) {
             // The soldier is sent to (50, 50), far outside the zone, while its troop stays at (5,
             // 5). TRUE therefore shows that the troop's position is the one tested. The zone is
             // also found under a lower-case name.
             f.centurion->PonerPosicion3D(CrearVector3(50, 0, 50));
             return Bool(f.LlamarBool(HaEntradoTropaEnZona, {Texto("castro"), Texto("Centurion")}));
         },
         "TRUE", ninguno},
        {"a troop outside the zone",
         [](F& f) {
             // Banda stands at x = 25 and the zone ends at 10.
             return Bool(f.LlamarBool(HaEntradoTropaEnZona, {Texto("Castro"), Texto("Banda")}));
         },
         "FALSE", ninguno},
        {"an unknown troop in a zone",
         [](F& f) {
             return Bool(f.LlamarBool(HaEntradoTropaEnZona, {Texto("Castro"), Texto("Nadie")}));
         },
         "FALSE",
         {"La tropa Nadie no existe"}},
        {"a troop in an unknown zone",
         [](F& f) {
             return Bool(f.LlamarBool(HaEntradoTropaEnZona, {Texto("Foso"), Texto("Cohorte")}));
         },
         "FALSE",
         {"La zona Foso no existe"}},
        {"enemies around with one argument",
         [](F& f) {
             return Bool(f.LlamarBool(HayEnemigosEnRadioVisionALaredonda, {Texto("Cohorte")}));
         },
         "FALSE",
         {"Se esperaban 2 parámetros y hay 1"}},
        {"an enemy the side does not see",
         [](F& f) {
             // Banda is 20 away, inside the radius of 21, so distance is not what makes this
             // FALSE: an enemy counts only if the side can see it.
             return Bool(
                 f.LlamarBool(HayEnemigosEnRadioVisionALaredonda, {Texto("Cohorte"), Real(21)}));
         },
         "FALSE", ninguno},
        {"an 8-byte buffer is too small for the troop's life",
         [](F& f) {
             // The life record takes 12 bytes, so 8 must be refused, although 8 are enough for a
             // unit-id record.
             f.Llamar(InitBufferVidaTropa, {Handle(f.Buffer(8)), Texto("Cohorte")});
             return std::string("-");
         },
         "-",
         {"El buffer es demasiado pequeño"}},
        {"a timer is no buffer",
         [](F& f) {
             return Bool(
                 f.LlamarBool(TropaHaRecibidoDanyo, {Handle(f.NuevoHandle<CHandleTrgTimer>(10))}));
         },
         "FALSE",
         {"El parametro 0 no es un handle de tipo buffer"}},
        {"a unit-id buffer given to the damage test",
         [](F& f) {
             // The buffer is large enough and properly filled, but with the other kind of record.
             // The mark in its first four bytes is what tells them apart; without it the id would
             // be read as a troop's data.
             CHandleTrgBuffer* buffer = f.Buffer();
             f.Llamar(InitBufferIdUnidad, {Handle(buffer), Texto("Cohorte")});
             return Bool(f.LlamarBool(TropaHaRecibidoDanyo, {Handle(buffer)}));
         },
         "FALSE",
         {"El buffer no está bien inicializado"}},
        {"a life buffer given to the unit test",
         [](F& f) {
             CHandleTrgBuffer* buffer = f.Buffer();
             f.Llamar(InitBufferVidaTropa, {Handle(buffer), Texto("Cohorte")});
             return Bool(f.LlamarBool(EstaUnidadViva, {Handle(buffer)}));
         },
         "FALSE",
         {"El buffer no está bien inicializado"}},
        {"a life buffer for an unknown troop",
         [](F& f) {
             f.Llamar(InitBufferVidaTropa, {Handle(f.Buffer()), Texto("Nadie")});
             return std::string("-");
         },
         "-",
         {"La tropa Nadie no existe"}},
    };
    // The rows share one fixture and run in order, so what a row changes stays changed: the
    // soldier moved to (50, 50) is still there for the later ones.
    for (const TCaso& caso : casos) {
        Comprobar(*this, caso);
    }
}

// The buffer remembers the life seen at the last test. Each call compares the current life with it
// and then stores the new value, so asking is not free of side effects.
TEST_F(FuncionesTropasTest, TheLifeBufferSeesEachLossOnce) {
    CHandleTrgBuffer* buffer = Buffer();
    Llamar(tropas_script::InitBufferVidaTropa, {Handle(buffer), Texto("Cohorte")});
    // The record is three little-endian 32-bit values: the mark at 0, the troop's handle at 4 and
    // its life at 8, here 2 x 10 = 20.
    EXPECT_EQ(ValorLE32(buffer->DarDatos()), kMarcaBufferVidaTropa);
    EXPECT_EQ(int32_t(ValorLE32(buffer->DarDatos() + 4)), cohorte->DarHandle());
    EXPECT_EQ(int32_t(ValorLE32(buffer->DarDatos() + 8)), 20);

    const auto danyada = [&] {
        return LlamarBool(tropas_script::TropaHaRecibidoDanyo, {Handle(buffer)});
    };
    EXPECT_FALSE(danyada());
    // Life falls from 20 to 15, which is reported once; the second call compares 15 with 15 and
    // says no.
    cohorte->SumarVida(-5);
    EXPECT_TRUE(danyada());
    EXPECT_FALSE(danyada());
    cohorte->SumarVida(3);  // healed: not damage, and the new value is kept
    EXPECT_FALSE(danyada());
    // Life goes from 18 to 17. Had the buffer kept the 15 from before the healing, 17 would look
    // like a gain and this loss would be missed.
    cohorte->SumarVida(-1);
    EXPECT_TRUE(danyada());
    cohorte->SumarVida(-cohorte->DarVida());  // at 0 it never counts
    EXPECT_FALSE(danyada());
    EXPECT_TRUE(Diagnosticos().empty());
}

// The buffer holds the id of one soldier, so the unit can be gone while the troop's own query
// still answers true.
TEST_F(FuncionesTropasTest, AUnitDiesWhileItsTroopLives) {
    CHandleTrgBuffer* buffer = Buffer(8);
    Llamar(tropas_script::InitBufferIdUnidad, {Handle(buffer), Texto("Cohorte")});
    // The troop was named, yet the record holds a soldier's handle: that of Centurion, the first
    // one added.
    EXPECT_EQ(int32_t(ValorLE32(buffer->DarDatos() + 4)), centurion->DarHandle());
    EXPECT_TRUE(LlamarBool(tropas_script::EstaUnidadViva, {Handle(buffer)}));

    // Taking the soldier out of the entity table is enough for it to count as dead, because its
    // stored handle no longer leads to an entity.
    mundo.DarTablaEntes().Quitar(centurion->DarHandle());
    EXPECT_FALSE(LlamarBool(tropas_script::EstaUnidadViva, {Handle(buffer)}));
    EXPECT_TRUE(LlamarBool(tropas_script::EstaTropaViva, {Texto("Cohorte")}));
    EXPECT_TRUE(Diagnosticos().empty());
}

// The enemy searches over the sample mission, whose map files its troops in sectors.
class TropasMisionTest : public PruebaMisionMuestra {
protected:
    TropasMisionTest() : PruebaMisionMuestra("tropasmision") {}
    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        // The script environment is set up after the base fixture, since it works on the mission's
        // world.
        ASSERT_EQ(entorno.Init(&mundo), 0);
    }
    // A troop of a side hostile to the troop's, made visible to every player.
    CTropa* EnemigoVisible(const CTropa& tropa) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        // Takes the first troop of the first hostile side that has one; sides without troops are
        // passed over. Null means that there is no such side, so the caller must check.
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            auto* nodo = civilizaciones[i]->DarTropas().DarCabeza();
            if (nodo && tropa.DarCivilizacion()->EsHostilA(civilizaciones[i])) {
                nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
                return nodo->elemento;
            }
        }
        return nullptr;
    }
    // Calls the built-in directly with its raw argument array and count. The inner check covers
    // the return code, while the answer itself comes back in the result value.
    bool Alrededor(float radio) {
        CValorScript argumentos[2];
        argumentos[0].PonerTexto("PrimeraCohorte");
        argumentos[1].PonerFloat(radio);
        CValorScript resultado;
        EXPECT_EQ(tropas_script::HayEnemigosEnRadioVisionALaredonda(entorno, &resultado,
                                                                    argumentos, 2),
                  0);
        return resultado.DarBool();
    }

    prueba::CSalidaGrabada salida;
    CEntornoScriptJuego entorno;
};

TEST_F(TropasMisionTest, AnEnemyCountsStrictlyInsideTheRadius) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    CTropa* enemigo = EnemigoVisible(*cohorte);
    ASSERT_NE(enemigo, nullptr);
    const TVector2D a = cohorte->DarPosicion2D();
    const TVector2D b = enemigo->DarPosicion2D();
    // Distance is measured on the ground plane, x and z, without height.
    const float distancia = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
    EXPECT_TRUE(Alrededor(distancia + 1.0f));
    // For a distance of 20 the radii are 21 and 19.8. The second answer also relies on no other
    // enemy that the side can see standing closer than this one.
    EXPECT_FALSE(Alrededor(distancia * 0.99f));
    EXPECT_TRUE(salida.lineas.empty());
}

}  // namespace
