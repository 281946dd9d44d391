// The troop's order checks, the restrictions they ask, what a refused or stale order leaves, and
// a lone centurion's training queue.
#include <functional>
#include <string>
#include <vector>

#include "combat/actions/FabricaAcciones.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "map/MapaLogico.h"
#include "structures/Pueblo.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/RestriccionesCivilizacion.h"

namespace {

class OrdenesTropaTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        pesado = CDefinicionesTropaPrueba::Unidad("PESADO", "INFANTERIA_PESADA", -1, "CUADRO");
        pesado->formacionEstandar = &filas;
        pesado->minDivision = 10;
        jefe = CDefinicionesTropaPrueba::Unidad("JEFE", "CENTURION", UNIDAD_CENTURION, "CUADRO");
        jefe->formacionEstandar = &filas;
        filas.maximoUnidades = 40;
        filas.flags |= FLAG_CORRER;
    }

    // A troop of the type with n soldiers of that same type.
    CTropa* TropaPropia(const char* tipo, int32_t n, float x = 10.0f, float z = 10.0f) {
        auto* tropa = new CTropa;
        tropas.push_back(tropa);
        EXPECT_EQ(tropa->Init(0.0f, tipo, CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo), 0);
        for (int32_t i = 0; i < n; i++) {
            auto* unidad = new CUnidad;
            EXPECT_EQ(unidad->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
            unidad->PonerVida(10);
            EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        }
        tropa->CrearFilas(&filas);
        tropa->AsignarPuestos();
        return tropa;
    }
    // A lone centurion of a civilization.
    CTropa* Centurion(CCivilizacion* civilizacion) {
        CTropa* tropa = TropaPropia("JEFE", 1);
        tropa->PonerCivilizacion(civilizacion);
        return tropa;
    }
    CCivilizacion* Iniciada(int32_t jugador) {
        CCivilizacion* civilizacion = Civilizacion(jugador, false);
        EXPECT_EQ(civilizacion->Init(&mundo), 0);
        civilizacion->PonerJugador(jugador);
        return civilizacion;
    }

    TDefUnidad* pesado = nullptr;
    TDefUnidad* jefe = nullptr;
};

void PonerTerreno(CMundo* mundo, int x, int z, uint32_t terreno) {
    TCasillaLogica casilla;
    casilla.palabra[0] = PonerTipoTerreno(0, terreno);
    mundo->DarMapa().PonerCasilla(z, x, casilla);
}

TEST_F(OrdenesTropaTest, ChecksAnswerAsTheTroopStands) {
    struct Caso {
        std::string que;
        std::function<bool()> prueba;
        bool esperado;
    };
    CDefFormacion* f = &filas;
    TDefArma espada;
    espada.rangoMin = 2.0f;
    const Caso casos[] = {
        {"a lone centurion takes no light transformation",
         [&] { return TropaPropia("JEFE", 1)->PuedeTransformarALigera(false); }, false},
        {"a lone centurion takes no centurion transformation",
         [&] { return TropaPropia("JEFE", 1)->PuedeTransformarACenturion(false); }, false},
        {"a heavy troop may become light infantry",
         [&] { return TropaPropia("PESADO", 6)->PuedeTransformarALigera(false); }, true},
        {"not in a closed forest",
         [&] {
             PonerTerreno(&mundo, 10, 10, BOSQUE_CERRADO);
             return TropaPropia("PESADO", 6)->PuedeTransformarALigera(false);
         },
         false},
        {"nor a centurion there",
         [&] {
             PonerTerreno(&mundo, 10, 10, BOSQUE_CERRADO);
             return TropaPropia("PESADO", 6)->PuedeTransformarACenturion(false);
         },
         false},
        {"outside the map the cell is not asked",
         [&] { return TropaPropia("PESADO", 6, -5.0f, 30.0f)->PuedeTransformarALigera(false); },
         true},
        {"21 soldiers split with a minimum of 10",
         [&] { return TropaPropia("PESADO", 21)->PuedeSepararse(1, false); }, true},
        {"19 soldiers do not", [&] { return TropaPropia("PESADO", 19)->PuedeSepararse(1, false); },
         false},
        {"a ram at its close weapon's minimum range",
         [&] {
             pesado->flags |= FLAG_PUEDE_EMBESTIR;
             f->armaCuerpoCuerpo = &espada;
             CTropa* ariete = TropaPropia("PESADO", 4);
             ariete->PonerCivilizacion(Iniciada(1));
             CTropa* blanco = Tropa(4, f, 12.0f, 10.0f);
             blanco->PonerCivilizacion(Iniciada(2));
             return ariete->PuedeAtacar(blanco);
         },
         false},
        {"a ram just beyond it",
         [&] {
             pesado->flags |= FLAG_PUEDE_EMBESTIR;
             f->armaCuerpoCuerpo = &espada;
             CTropa* ariete = TropaPropia("PESADO", 4);
             ariete->PonerCivilizacion(Iniciada(1));
             CTropa* blanco = Tropa(4, f, 12.01f, 10.0f);
             blanco->PonerCivilizacion(Iniciada(2));
             return ariete->PuedeAtacar(blanco);
         },
         true},
        {"a machine whose crew is gone",
         [&] {
             CTropa* atacante = TropaPropia("PESADO", 4);
             atacante->PonerCivilizacion(Iniciada(1));
             CTropa* maquina = Tropa(1, f, 4.0f, 4.0f);
             maquina->PonerIdMaquina(maquina->DarUnidad(0)->DarHandle());
             maquina->PonerCivilizacion(Iniciada(2));
             return atacante->PuedeAtacar(maquina);
         },
         false},
        {"a machine with its crew",
         [&] {
             CTropa* atacante = TropaPropia("PESADO", 4);
             atacante->PonerCivilizacion(Iniciada(1));
             CTropa* maquina = Tropa(2, f, 4.0f, 4.0f);
             maquina->PonerIdMaquina(maquina->DarUnidad(0)->DarHandle());
             maquina->PonerCivilizacion(Iniciada(2));
             return atacante->PuedeAtacar(maquina);
         },
         true},
        {"an assault troop patrols to no wall",
         [&] {
             pesado->flags |= FLAG_PUEDE_ASALTAR;
             return TropaPropia("PESADO", 4)->PuedePatrullar(CrearVector2D(5, 5), 3);
         },
         false},
        {"a troop patrols to open ground",
         [&] { return TropaPropia("PESADO", 4)->PuedePatrullar(CrearVector2D(5, 5), -1); },
         true},
        {"an always aggressive type takes no defensive attitude",
         [&] {
             pesado->flags |= FLAG_SIEMPRE_AGRESIVO;
             return TropaPropia("PESADO", 4)->PuedePonerActitud(true);
         },
         false},
        {"but the offensive one",
         [&] {
             pesado->flags |= FLAG_SIEMPRE_AGRESIVO;
             return TropaPropia("PESADO", 4)->PuedePonerActitud(false);
         },
         true},
    };
    for (const Caso& caso : casos) {
        pesado->flags = 0;
        filas.armaCuerpoCuerpo = nullptr;
        PonerTerreno(&mundo, 10, 10, 0);
        EXPECT_EQ(caso.prueba(), caso.esperado) << caso.que;
    }
}

TEST_F(OrdenesTropaTest, ACivilizationRestrictionRefusesEachCheckThatAsksItsCode) {
    struct Caso {
        int32_t codigo;
        bool deTipo;  // the restriction names the troop's type
        std::function<bool(CTropa*)> prueba;
    };
    const Caso casos[] = {
        {ORDEN_TRANSFORMAR_A_LIGERA_RESTRINGIDA, true,
         [](CTropa* t) { return t->PuedeTransformarALigera(false); }},
        {ORDEN_TRANSFORMAR_A_CENTURION_RESTRINGIDA, true,
         [](CTropa* t) { return t->PuedeTransformarACenturion(false); }},
        {ORDEN_ROMPER_TROPA_RESTRINGIDA, false,
         [](CTropa* t) { return t->PuedeSepararse(1, false); }},
        {ORDEN_UNIR_TROPAS_RESTRINGIDA, true,
         [](CTropa* t) { return t->PuedeUnirTropas(ORDEN_UNIR_TROPAS_RESTRINGIDA, nullptr); }},
        {ORDEN_DISTRIBUIR_TROPAS_RESTRINGIDA, true,
         [](CTropa* t) {
             return t->PuedeUnirTropas(ORDEN_DISTRIBUIR_TROPAS_RESTRINGIDA, nullptr);
         }},
        {ORDEN_REPARAR_RESTRINGIDA, false, [](CTropa* t) { return t->PuedeReparar(nullptr); }},
        {ORDEN_CONSTRUIR, true, [](CTropa* t) { return t->PuedeConstruirTipo("PESADO"); }},
    };
    for (const Caso& caso : casos) {
        pesado->flags = FLAG_PUEDE_REPARAR | FLAG_PUEDE_CONSTRUIR;
        CCivilizacion* civilizacion = Iniciada(1);
        civilizacion->PonerLimitePCT(1000);
        civilizacion->PonerLimitePCU(100000);
        CTropa* tropa = TropaPropia("PESADO", 21);
        tropa->PonerCivilizacion(civilizacion);
        EXPECT_TRUE(caso.prueba(tropa)) << caso.codigo << " without the restriction";
        ASSERT_EQ(civilizacion->DarRestricciones()->Introducir(
                      caso.codigo, caso.deTipo ? pesado : nullptr, nullptr, nullptr),
                  0);
        EXPECT_FALSE(caso.prueba(tropa)) << caso.codigo << " restricted";
    }
}

TEST_F(OrdenesTropaTest, AStaleAttackIdDoesNothingEvenForACharge) {
    pesado->flags = FLAG_PUEDE_REALIZAR_CARGA;
    CTropa* tropa = TropaPropia("PESADO", 4);
    CTropa* otra = Tropa(2, &filas, 4.0f, 4.0f);
    const int32_t id = otra->DarHandle();
    tropas.pop_back();
    delete otra;
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    EXPECT_FALSE(tropa->OrdenAtacarPorId(id, OPCION_CORRER, 0));
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);
}

TEST_F(OrdenesTropaTest, ARefusedOrderChangesNothingAndGuardingSetsRunningFromTheOptions) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    EXPECT_FALSE(tropa->ProtegerTropa(tropa, OPCION_CORRER));
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);
    EXPECT_FALSE(tropa->EstaCorriendo());

    ASSERT_TRUE(tropa->ProtegerZona(CrearVector3(4.0f, 0.0f, 4.0f), OPCION_CORRER));
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_PROTEGER_ZONA);
    EXPECT_TRUE(tropa->EstaCorriendo());
    ASSERT_TRUE(tropa->ProtegerZona(CrearVector3(4.0f, 0.0f, 4.0f), 0));
    EXPECT_FALSE(tropa->EstaCorriendo());
}

TEST_F(OrdenesTropaTest, AMeadowIndexOutsideTheWorldsListDoesNothing) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    for (int32_t indice : {-1, 0, 7}) {
        EXPECT_FALSE(tropa->AtacarPradera(indice, CrearVector2D(3, 3), 0, 0)) << indice;
    }
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes);
}

// --- the training queue ---

TEST_F(OrdenesTropaTest, OnlyALoneCenturionQueuesAndAtMostSeven) {
    CCivilizacion* civilizacion = Iniciada(1);
    CTropa* llena = TropaPropia("PESADO", 3);
    llena->EncolarEntrenamiento("PESADO");
    EXPECT_EQ(llena->DarNumEntradasCola(), 0) << "without centurion";

    CTropa* solo = Centurion(civilizacion);
    for (int i = 0; i < 6; i++) {
        solo->EncolarEntrenamiento("PESADO");
    }
    EXPECT_TRUE(solo->PuedeEncolarEntrenamiento("PESADO")) << "six allow a seventh";
    solo->EncolarEntrenamiento("PESADO");
    EXPECT_FALSE(solo->PuedeEncolarEntrenamiento("PESADO")) << "seven refuse an eighth";
    solo->EncolarEntrenamiento("PESADO");
    EXPECT_EQ(solo->DarNumEntradasCola(), 7);
    ASSERT_NE(solo->DarEntradaCola(kBaseNumeroColaTropa), nullptr);
    EXPECT_EQ(solo->DarEntradaCola(kBaseNumeroColaTropa)->valor1, -1);
    EXPECT_EQ(solo->DarEntradaCola(kBaseNumeroColaTropa)->valor2, 0);

    CTropa* conTropa = TropaPropia("JEFE", 1);
    Soldado(conTropa, CrearVector2D(10, 10));
    conTropa->EncolarEntrenamiento("PESADO");
    EXPECT_EQ(conTropa->DarNumEntradasCola(), 0) << "a centurion with soldiers";

    CTropa* vetado = Centurion(civilizacion);
    ASSERT_EQ(
        civilizacion->DarRestricciones()->Introducir(ORDEN_ENTRENAR_TROPAS, pesado, nullptr, nullptr),
        0);
    vetado->EncolarEntrenamiento("PESADO");
    EXPECT_EQ(vetado->DarNumEntradasCola(), 0) << "a restricted type";
    vetado->EncolarEntrenamiento("SOLDADO");
    EXPECT_EQ(vetado->DarNumEntradasCola(), 1);
}

TEST_F(OrdenesTropaTest, EntriesAreRemovedByTheirNumberFrom8192) {
    CTropa* tropa = Centurion(Iniciada(1));
    for (const char* nombre : {"PESADO", "SOLDADO", "JEFE"}) {
        tropa->EncolarEntrenamiento(nombre);
    }
    struct Caso {
        int32_t numero;
        std::vector<std::string> quedan;
    };
    const Caso casos[] = {
        {8199, {"PESADO", "SOLDADO", "JEFE"}},
        {8193, {"PESADO", "JEFE"}},
        {8192, {"JEFE"}},
        {8191, {"JEFE"}},
    };
    for (const Caso& caso : casos) {
        tropa->Desencolar(caso.numero);
        std::vector<std::string> quedan;
        CIteradorLista<TEntradaColaTropa*> iterador;
        for (tropa->IniciarRecorridoCola(&iterador); !iterador.Terminado(); iterador.Siguiente()) {
            quedan.push_back(iterador.DarElemento()->tipo);
        }
        EXPECT_EQ(quedan, caso.quedan) << caso.numero;
    }
}

TEST_F(OrdenesTropaTest, ValuesGoToTheEntryOfTheirNumberOnly) {
    CTropa* tropa = Centurion(Iniciada(1));
    tropa->EncolarEntrenamiento("PESADO");
    tropa->EncolarEntrenamiento("SOLDADO");
    tropa->PonerDatosEntrada(8193, 4, 1);
    tropa->PonerDatosEntrada(8195, 9, 1);
    EXPECT_EQ(tropa->DarEntradaCola(8192)->valor1, -1);
    EXPECT_EQ(tropa->DarEntradaCola(8193)->valor1, 4);
    EXPECT_EQ(tropa->DarEntradaCola(8193)->valor2, 1);
    EXPECT_EQ(tropa->DarEntradaCola(8194), nullptr);
}

// What each order leaves in the controller: no order at all when its check refuses, else the
// record it sends.
TEST_F(OrdenesTropaTest, OrdersSendTheirRecordOnlyWhenTheirCheckPasses) {
    struct Caso {
        std::string que;
        std::function<void(CTropa*, CTropa*)> orden;
        int32_t codigo;  // the record sent; -1 none
    };
    const Caso casos[] = {
        {"placing on a wall cell without a wall formation",
         [&](CTropa* t, CTropa*) {
             PonerTerreno(&mundo, 5, 5, MURALLA);
             t->ColocarEnPunto(CrearVector2D(5.5f, 5.5f), 0);
         },
         -1},
        {"placing on open ground",
         [](CTropa* t, CTropa*) { t->ColocarEnPunto(CrearVector2D(6.5f, 6.5f), 0); }, OT_COLOCAR},
        {"a single carrier selection without a carrier",
         [](CTropa* t, CTropa*) { t->SeleccionSimpleContenedor(1); }, -1},
        {"a group carrier selection without a carrier",
         [](CTropa* t, CTropa*) { t->SeleccionGrupoContenedor(1); }, -1},
        {"building a name of nothing",
         [](CTropa* t, CTropa*) { t->OrdenConstruir("NADA", CrearVector2D(5, 5), 0.0f, 0); }, -1},
        {"going into the carrier of a troop that has none",
         [](CTropa* t, CTropa* otra) { t->EntrarContenedorDe(otra); }, -1},
        {"climbing a wall on foot",
         [](CTropa* t, CTropa*) { (void)t->OrdenSubirMuralla(CrearVector2D(5, 5), 3); },
         OT_SUBIR_MURALLA},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = TropaPropia("PESADO", 4);
        CTropa* otra = TropaPropia("PESADO", 4, 14.0f, 14.0f);
        const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
        caso.orden(tropa, otra);
        if (caso.codigo < 0) {
            EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << caso.que;
            continue;
        }
        ASSERT_GT(tropa->DarControl().DarNumOrdenes(), ordenes) << caso.que;
        EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, caso.codigo) << caso.que;
    }
}

TEST_F(OrdenesTropaTest, AWallClimbRecordCarriesTheWallAndItsAction) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    (void)tropa->OrdenSubirMuralla(CrearVector2D(5, 5), 3);
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_SUBIR_MURALLA);
    EXPECT_EQ(orden.valor, 3);
    EXPECT_EQ(orden.tipoAccion, OT_SUBIR_MURALLA + 2);
}

TEST_F(OrdenesTropaTest, JoiningAndTheAISallyStartTheirActions) {
    CTropa* tropa = TropaPropia("PESADO", 4);
    CTropa* otra = TropaPropia("PESADO", 4, 14.0f, 14.0f);
    CLista<int32_t> ids;
    ASSERT_NE(ids.Anyadir(otra->DarHandle()), nullptr);
    ASSERT_TRUE(tropa->UnirTropas(&ids, ORDEN_UNIR_TROPAS_RESTRINGIDA));
    EXPECT_EQ(tropa->DarControl().DarTipoAccion(), ACCION_UNIR_TROPAS);

    CTropa* salida = TropaPropia("PESADO", 4, 4.0f, 4.0f);
    ASSERT_TRUE(salida->OrdenAccionPorEntidades(otra, nullptr));
    EXPECT_EQ(salida->DarControl().DarTipoAccion(), ACCION_SALIR_A_ATACAR);
}

TEST_F(OrdenesTropaTest, AFormationIsTakenByNameOnlyWhenListedAndNew) {
    CDefFormacion* suelta = BuscarDefFormacion("SUELTA");
    CDefFormacion* cuadro = BuscarDefFormacion("CUADRO");
    ASSERT_NE(suelta, nullptr);
    ASSERT_NE(cuadro, nullptr);
    suelta->maximoUnidades = 40;
    ASSERT_NE(pesado->formaciones.Anyadir(suelta), nullptr);
    ASSERT_NE(pesado->formaciones.Anyadir(cuadro), nullptr);
    CTropa* tropa = TropaPropia("PESADO", 8);

    EXPECT_FALSE(tropa->OrdenFormacionPorNombre("NADA"));
    EXPECT_FALSE(tropa->PuedePonerFormacion(BuscarDefFormacion("DOTACION"))) << "not listed";
    EXPECT_EQ(tropa->DarFormacion(), &filas);

    ASSERT_TRUE(tropa->OrdenFormacionPorNombre("suelta"));
    EXPECT_EQ(tropa->DarFormacion(), suelta);
    EXPECT_FALSE(tropa->OrdenFormacionPorNombre("SUELTA")) << "already the formation";

    ASSERT_TRUE(tropa->OrdenFormacionPorNombre("CUADRO")) << "a movable one, on the march";
    EXPECT_EQ(tropa->DarFormacion(), cuadro);
}

}  // namespace
