// What a finished scaffold leaves behind: machine troops with their obstacle and crew, defence
// towers and garrisons with theirs, and nothing for a structure of no known kind.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/Obstaculo.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoComportamientos.h"
#include "world/NombresInternos.h"

namespace {

// Roma, a scaffold definition, a defence tower "TORRE" (half sizes 2 and 3), a tower "ATALAYA"
// with only one half size and radius 1.5, a garrison "FUERTE", a house "CASA" of no buildable
// kind, and two machines: "ARIETE" that paths avoid and "CARRETA" that they do not.
class MundoConstruccionTest : public MundoComportamientos {
protected:
    // The base set-up runs first, and the definitions are then filed by name so that each test can
    // ask for one by that name.
    void SetUp() override {
        MundoComportamientos::SetUp();
        Definicion(kDefinicionAndamio, "ANDAMIO");
        TDefEstructura* torre = Definicion("TORRE", "TORRE_DEFENSA");
        torre->anchoRodeoX = 2.0f;
        torre->anchoRodeoY = 3.0f;
        TDefEstructura* atalaya = Definicion("ATALAYA", "TORRE_DEFENSA");
        // Only the X half size is set and Y keeps its default, so no box can be formed. The tower
        // test therefore expects a circle of radius 1.5 here.
        atalaya->anchoRodeoX = 2.0f;
        atalaya->anchoRodeo = 1.5f;
        Definicion("FUERTE", "GUARNICION");
        Definicion("CASA", "ATACABLE");
        TDefUnidad* ariete = CDefinicionesTropaPrueba::Unidad("ARIETE", "ARIETE", 2, "CUADRO");
        ariete->flags |= FLAG_ESQUIVABLE;
        ariete->radioRodeoX = 3.0f;
        ariete->radioRodeoY = 4.0f;
        // 5 is also the diagonal of the half sizes 3 and 4, so the radius expected of the ram's
        // box is the same from either source.
        ariete->anchoRodeo = 5.0f;
        CDefinicionesTropaPrueba::Unidad("CARRETA", "CARRETA", 2, "CUADRO");
    }

    // Defaults go in before the name, kind and flag, so that they cannot overwrite them. The
    // pointer is returned after listing, and SetUp goes on to fill in sizes through it. The check
    // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    static TDefEstructura* Definicion(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        // Every structure gets this flag, "CASA" included, so its lack of an obstacle has to come
        // from its kind and not from a missing flag.
        definicion->flags |= FLAG_ESQUIVABLE_ESTRUCTURA;
        DarListaDefEstructuras()->Anyadir(definicion);
        return definicion;
    }
    // A scaffold of Roma's at (15, 15), kept by the map.
    CAndamio* Andamio(const char* objetivo, int32_t tipoObjetivo) {
        auto* andamio = new CAndamio;
        EXPECT_EQ(andamio->Init(CrearVector3(15.0f, 0.0f, 15.0f), 0.0f, objetivo, "Obra", &mundo,
                                roma, tipoObjetivo),
                  0);
        EXPECT_GE(mundo.DarMapa().AnyadirAndamio(andamio), 0);
        return andamio;
    }
    CObstaculo* Obstaculo(int32_t id) { return mundo.BuscarObstaculo(id); }
};

TEST_F(MundoConstruccionTest, AMachineTroopIsAnObstacleOnlyWhenItsTypeIsAvoided) {
    struct Caso {
        const char* tipo;
        bool obstaculo;
    };
    for (const Caso caso : {Caso{"ARIETE", true}, Caso{"CARRETA", false}}) {
        // Both cases run in one world and the first machine is still there in the second pass, so
        // the count is taken afresh and only the growth by one is checked.
        const int32_t tropas = roma->DarTropas().DarNumElementos();
        CAndamio* andamio = Andamio(caso.tipo, kObjetivoMaquina);
        ASSERT_EQ(mundo.CrearConstruccion(caso.tipo, andamio), 0) << caso.tipo;
        ASSERT_EQ(roma->DarTropas().DarNumElementos(), tropas + 1) << caso.tipo;
        // A new troop joins the end of its civilization's list, so the tail is the machine just
        // built.
        const CTropa* maquina = roma->DarTropas().DarCola()->elemento;
        ASSERT_EQ(maquina->DarUnidades().DarNumElementos(), 1) << "no builder, no crew";
        const CUnidad* unidad = maquina->DarUnidad(0);
        // An id of -1 means the unit has no obstacle.
        ASSERT_EQ(unidad->DarIdObstaculo() != -1, caso.obstaculo) << caso.tipo;
        if (caso.obstaculo) {
            const CObstaculo* obstaculo = Obstaculo(unidad->DarIdObstaculo());
            ASSERT_NE(obstaculo, nullptr);
            EXPECT_EQ(obstaculo->tipo, OBSTACULO_CAJA);
            EXPECT_FLOAT_EQ(obstaculo->radio, 5.0f);
            // The obstacle belongs to the machine's unit, not to the troop around it.
            EXPECT_EQ(obstaculo->duenyo, unidad->DarHandle());
        }
    }
}

TEST_F(MundoConstruccionTest, TowersTakeABoxOrTheirRadiusAndObstaclesTakeTheNextIds) {
    // Ids 0 to 4 are taken by hand, both in the table and in the world's list, so the obstacles of
    // the two towers must get 5 and 6.
    for (int i = 0; i < 5; i++) {
        auto* fijo = new CObstaculo;
        fijo->id = i;
        ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(i, fijo), 0);
        ASSERT_GT(mundo.AnyadirObstaculo(fijo), 0);
    }
    struct Caso {
        const char* nombre;
        int32_t id;
        int32_t tipo;
        float radio;
    };
    // A box's radius is the half diagonal: sqrt(2 * 2 + 3 * 3) = sqrt(13), about 3.61. The order
    // of the cases matters, since the ids are handed out as the towers are built.
    const Caso casos[] = {{"TORRE", 5, OBSTACULO_CAJA, std::sqrt(13.0f)},
                          {"ATALAYA", 6, OBSTACULO_CIRCULO, 1.5f}};
    for (const Caso& caso : casos) {
        CAndamio* andamio = Andamio(caso.nombre, kObjetivoEstructura);
        ASSERT_EQ(mundo.CrearConstruccion(caso.nombre, andamio), 0) << caso.nombre;
        const CEstructura* torre = andamio->DarEstructuraConstruida();
        ASSERT_NE(torre, nullptr) << caso.nombre;
        // The link runs both ways: the scaffold gives the structure it became, and the structure
        // keeps the handle of the scaffold it replaced.
        EXPECT_EQ(torre->DarIdAndamioReemplazado(), andamio->DarHandle());
        const CObstaculo* obstaculo = Obstaculo(caso.id);
        ASSERT_NE(obstaculo, nullptr) << caso.nombre;
        EXPECT_EQ(obstaculo->tipo, caso.tipo) << caso.nombre;
        EXPECT_FLOAT_EQ(obstaculo->radio, caso.radio) << caso.nombre;
        EXPECT_EQ(obstaculo->duenyo, torre->DarHandle()) << caso.nombre;
    }
}

TEST_F(MundoConstruccionTest, AGarrisonWithoutVillageCarriesNoName) {
    CAndamio* andamio = Andamio("FUERTE", kObjetivoEstructura);
    ASSERT_EQ(mundo.CrearConstruccion("FUERTE", andamio), 0);
    const CEstructura* guarnicion = andamio->DarEstructuraConstruida();
    ASSERT_NE(guarnicion, nullptr);
    // The name must be an empty string and not null, because EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(guarnicion->DarNombreEstructura(), "");
}

TEST_F(MundoConstruccionTest, AStructureOfNoBuildableKindLeavesNothing) {
    CAndamio* andamio = Andamio("CASA", kObjetivoEstructura);
    // Counted once the scaffold is on the map, so that only what the construction adds could
    // change it.
    const int32_t obstaculos = mundo.DarObstaculos().DarNumElementos();
    EXPECT_EQ(mundo.CrearConstruccion("CASA", andamio), 1);
    EXPECT_EQ(andamio->DarEstructuraConstruida(), nullptr);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), obstaculos);
}

TEST_F(MundoConstruccionTest, TheBuildersOfAMachineLeaveTheSiteAndBecomeItsCrew) {
    CAndamio* andamio = Andamio("CARRETA", kObjetivoMaquina);
    CTropa* constructora = Tropa(roma, 12.0f);
    const int32_t id = constructora->DarHandle();
    // The tie is made from both sides, the site's list of builders and the troop's own
    // construction id, and the checks below want both undone.
    andamio->AnyadirConstructorPorId(id);
    constructora->PonerConstruccion(andamio->DarHandle());
    ASSERT_EQ(mundo.CrearConstruccion("CARRETA", andamio), 0);
    const CTropa* maquina = roma->DarTropas().DarCola()->elemento;
    // Rules out that the tail is still the builder troop, which would mean that no machine had
    // been added.
    EXPECT_NE(maquina, constructora);
    EXPECT_GT(maquina->DarUnidades().DarNumElementos(), 1) << "the builders man it";
    EXPECT_EQ(andamio->DarConstructores().Buscar(id), nullptr) << "the site is told who left";
    EXPECT_EQ(constructora->DarIdConstruccion(), -1);
}

TEST_F(MundoConstruccionTest, AMachineWhoseBuilderIsGoneHasNoCrew) {
    CAndamio* andamio = Andamio("CARRETA", kObjetivoMaquina);
    CTropa* constructora = Tropa(roma, 12.0f);
    // The handle is copied now because the troop must not be touched once it is destroyed. Its id
    // stays on the site's list, where it no longer leads to a living troop.
    const int32_t id = constructora->DarHandle();
    andamio->AnyadirConstructorPorId(id);
    mundo.DestruirTropa(constructora);
    ASSERT_EQ(mundo.CrearConstruccion("CARRETA", andamio), 0);
    const CTropa* maquina = roma->DarTropas().DarCola()->elemento;
    EXPECT_EQ(maquina->DarUnidades().DarNumElementos(), 1);
    // Nobody was handed over: the site's list is as it was until its own completion clears it.
    EXPECT_NE(andamio->DarConstructores().Buscar(id), nullptr);
}

// Only a site the player had picked out passes the pick on to what it became.
TEST_F(MundoConstruccionTest, TheNewEntityIsSelectedWhenTheSiteWasHighlighted) {
    for (const bool resaltada : {true, false}) {
        for (const char* nombre : {"TORRE", "CARRETA"}) {
            // Compared as std::string, since == on two char pointers would compare addresses and
            // not text.
            const int32_t tipo = std::string(nombre) == "TORRE" ? kObjetivoEstructura
                                                                 : kObjetivoMaquina;
            CAndamio* andamio = Andamio(nombre, tipo);
            andamio->PonerResaltada(resaltada);
            // The passes share one interface, so a pick left by an earlier one would spoil the
            // count.
            modo.interfaz.seleccionados.clear();
            ASSERT_EQ(mundo.CrearConstruccion(nombre, andamio), 0) << nombre;
            // The scaffold gives only a built structure, so a machine is taken from the tail of
            // Roma's troops. The cast gives both branches the common type CEnte.
            const CEnte* creado = tipo == kObjetivoEstructura
                                      ? static_cast<const CEnte*>(andamio->DarEstructuraConstruida())
                                      : roma->DarTropas().DarCola()->elemento;
            if (resaltada) {
                ASSERT_EQ(modo.interfaz.seleccionados.size(), 1u) << nombre;
                EXPECT_EQ(modo.interfaz.seleccionados[0], creado) << nombre;
            } else {
                EXPECT_TRUE(modo.interfaz.seleccionados.empty()) << nombre;
            }
        }
    }
}

TEST_F(MundoConstruccionTest, OnlyTheLocalPlayerIsToldOfAConstruction) {
    for (const bool local : {true, false}) {
        roma->PonerLocal(local);
        // Notices pile up over the passes, so each is measured against the count before it.
        const size_t avisos = modo.interfaz.avisos.size();
        CAndamio* andamio = Andamio("TORRE", kObjetivoEstructura);
        ASSERT_EQ(mundo.CrearConstruccion("TORRE", andamio), 0);
        if (!local) {
            EXPECT_EQ(modo.interfaz.avisos.size(), avisos);
            // With no new notice, back() would read the one left by the local pass.
            continue;
        }
        ASSERT_EQ(modo.interfaz.avisos.size(), avisos + 1);
        const TAvisoJuego& aviso = modo.interfaz.avisos.back();
        EXPECT_EQ(aviso.tipo, 5);
        // The notice names the finished tower, not the scaffold it replaced.
        EXPECT_EQ(aviso.idEnte, andamio->DarEstructuraConstruida()->DarHandle());
        EXPECT_EQ(aviso.valor, TIPO_EA);
    }
}

}  // namespace
