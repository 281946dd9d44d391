// The objectives that run one tactic for a script: the route guide, the cart column, the point
// attack and the route attack. Their parameters, their troops, that they never end by themselves,
// and their records.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/Batallon.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoAtacarPunto.h"
#include "ai/objectives/ObjetivoAtacarPuntoPorRuta.h"
#include "ai/objectives/ObjetivoMostrarRuta.h"
#include "ai/objectives/ObjetivoMostrarRutaCarros.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaAtacarPuntoPorRuta.h"
#include "ai/tactics/TacticaBatallon.h"
#include "ai/tactics/TacticaMostrarRuta.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/RegistroObjetivoPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Builds script-facing objectives on a Roman brain and checks, through the objective's own calls,
// what reaches the tactic inside. The fixture supplies a named route, creators that initialise one
// objective apiece, a message buffer and a save file. A typical test calls Init, adds troops or
// parameters, then calls Comenzar and steps the world with the objective, since attitude and state
// are only worth reading once the tactic runs. Records are checked by saving, loading into an
// empty objective and saving again. Many troops stand on the route's own row, z 32, so they start
// on or beside the route.
constexpr float kFila = 32.0f;

// Owns the objectives that pass through Guardado, and shares one route, one message buffer and one
// save file among the helpers. A test that makes an objective on the stack must not hand it to
// Guardado, or it would be destroyed twice.
class ObjetivosRutaYPuntoTest : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        // Three points along x 10, 30 and 54 at z 32. The name matters as much as the pointer:
        // script arguments such as {"MostrarRuta", "Sendero", "Germania"} find the route by it.
        ruta = RutaMision(7, {CrearVector2D(10.0f, kFila), CrearVector2D(30.0f, kFila),
                              CrearVector2D(54.0f, kFila)},
                          RUTA_NORMAL, "Sendero");
        ASSERT_NE(ruta, nullptr);
    }
    void TearDown() override {
        // The objectives are destroyed here, ahead of the base teardown, so that their destructors
        // run on the fixture's world and brain. Left to the vector's own destructor they would go
        // after TearDown had finished.
        objetivos.clear();
        // The result is ignored because a test that saved nothing has no file to remove.
        std::remove(archivo.c_str());
        BatallonPrueba::TearDown();
    }

    // Takes ownership and gives the same pointer back with its own type, so a creator can go on to
    // call the class's Init. A null is accepted and held as an empty pointer. The same objective
    // must not be passed twice.
    template <class T>
    T* Guardado(T* objetivo) {
        objetivos.emplace_back(objetivo);
        return objetivo;
    }
    // The guide leads Germania along the shared route. It is owned before Init runs, so a failed
    // initialisation still gets freed. The check is an EXPECT since gtest's ASSERT cannot be used
    // in a function that returns a value.
    CObjetivoMostrarRuta* Guia() {
        auto* guia = Guardado(new CObjetivoMostrarRuta);
        EXPECT_EQ(guia->Init(cerebro, ruta, germania), 0);
        return guia;
    }
    // Init takes no route here: a column gets its routes convoy by convoy, through the
    // ANIADIR_CONVOY parameter.
    CObjetivoMostrarRutaCarros* Columna() {
        auto* columna = Guardado(new CObjetivoMostrarRutaCarros);
        EXPECT_EQ(columna->Init(cerebro, germania), 0);
        return columna;
    }
    CObjetivoAtacarPunto* AtaquePunto() {
        auto* ataque = Guardado(new CObjetivoAtacarPunto);
        EXPECT_EQ(ataque->Init(cerebro, CrearVector2D(50.0f, 40.0f)), 0);
        return ataque;
    }
    CObjetivoAtacarPuntoPorRuta* AtaqueRuta() {
        auto* ataque = Guardado(new CObjetivoAtacarPuntoPorRuta);
        EXPECT_EQ(ataque->Init(cerebro, ruta), 0);
        return ataque;
    }
    // Each of the four kinds, initialised.
    std::vector<CObjetivo*> LosCuatro() {
        // A braced list is evaluated left to right, so the objectives are made in this order. The
        // first test pairs them by index with its table, and a change of order here must be made
        // there too.
        return {Guia(), Columna(), AtaquePunto(), AtaqueRuta()};
    }

    // A named troop of Roma, in the escort group when one is given.
    CTropa* Nombrada(const char* nombre, float x, const char* grupo = nullptr) {
        CTropa* tropa = Romana(x, kFila);
        // The registered name is what ANIADIR_CONVOY and QUITAR_CONVOY look for. The escort is
        // found differently, by the group set below.
        mundo.RegistrarNombreEnte(tropa, nombre);
        if (grupo) {
            EXPECT_TRUE(tropa->PonerGrupo(grupo));
        }
        return tropa;
    }

    // The objective's SetParam with the values, its message in `mensaje`.
    int Param(CObjetivo* objetivo, const std::vector<prueba::TArgumentoScript>& argumentos) {
        std::vector<CValorScript> valores;
        for (const prueba::TArgumentoScript& argumento : argumentos) {
            // Each argument is converted as a list of one and its single value kept, which lets
            // the tests pass vectors whose length varies from case to case.
            valores.push_back(prueba::ValoresScript({argumento})[0]);
        }
        // Cleared before the call, so that an empty text afterwards means the objective wrote
        // none. The failing QUITAR_CONVOY cases rely on this, as they answer 1 without a message.
        mensaje[0] = '\0';
        // With no arguments the count is 0 and data() may be null, so the empty cases also check
        // that SetParam looks at the count before it reads a value.
        return objetivo->SetParam(valores.data(), int(valores.size()), mensaje, sizeof mensaje);
    }

    // The tactic of any of the four kinds.
    static CTactica* TacticaDe(const CObjetivo* objetivo) {
        // The type code picks the class for a static_cast, which has no check at run time: GetTipo
        // must agree with the real class. Another type gives null, the same answer as an objective
        // whose tactic is gone.
        switch (objetivo->GetTipo()) {
            case OBJETIVO_MOSTRAR_RUTA:
                return static_cast<const CObjetivoMostrarRuta*>(objetivo)->DarTactica();
            case OBJETIVO_MOSTRAR_RUTA_CARROS:
                return static_cast<const CObjetivoMostrarRutaCarros*>(objetivo)->DarTactica();
            case OBJETIVO_ATACAR_PUNTO:
                return static_cast<const CObjetivoAtacarPunto*>(objetivo)->DarTactica();
            case OBJETIVO_ATACAR_PUNTO_POR_RUTA:
                return static_cast<const CObjetivoAtacarPuntoPorRuta*>(objetivo)->DarTactica();
            default:
                return nullptr;
        }
    }

    // Collects the handles from head to tail, so the result keeps the tactic's own order and
    // comparing it with {a, b} also checks that order.
    static std::vector<int32_t> TropasDe(const CTactica* tactica) {
        CLista<int32_t> lista;
        tactica->GetTropas(&lista);
        std::vector<int32_t> ids;
        for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        return ids;
    }

    void Pasos(CObjetivo* objetivo, int n) { prueba::PasosObjetivo(&mundo, objetivo, n); }
    // Saves and loads share one path, so a record needed later must be kept as bytes, not left in
    // the file.
    prueba::TBytesArchivo Guardar(CObjetivo* objetivo) {
        return prueba::GuardarObjetivo(archivo, objetivo, cerebro);
    }
    int Cargar(CObjetivo* objetivo, const prueba::TBytesArchivo& bytes) {
        return prueba::CargarObjetivo(archivo, objetivo, bytes, cerebro);
    }
    // Saved, loaded into a new objective of its type and saved again: the same bytes. The loaded
    // objective, or null.
    CObjetivo* IdaYVuelta(CObjetivo* objetivo) {
        // The new objective is made by type and never initialised, so whatever it holds afterwards
        // came from the load. Equal bytes show that what the record holds was read back whole; a
        // field the record leaves out would go unnoticed, which is why the tests also compare
        // troops and tactics.
        const prueba::TBytesArchivo bytes = Guardar(objetivo);
        CObjetivo* leido = Guardado(CrearObjetivoPorTipo(objetivo->GetTipo()));
        EXPECT_EQ(Cargar(leido, bytes), 0) << objetivo->GetTipo();
        EXPECT_EQ(Guardar(leido), bytes) << objetivo->GetTipo();
        return leido;
    }

    CRuta* ruta = nullptr;
    char mensaje[kLongitudMensajeIA] = "";
    // Holds the objectives by base class, so they are deleted through CObjetivo.
    std::vector<std::unique_ptr<CObjetivo>> objetivos;
    std::string archivo = prueba::RutaTemporal("objetivos_ruta", "registro");
};

TEST_F(ObjetivosRutaYPuntoTest, EachKindRunsItsTacticAndIsMadeEmptyForLoading) {
    // Rows follow the order of LosCuatro, since index i reads both.
    const struct {
        int32_t tipo;
        int32_t tactica;
    } casos[] = {
        {OBJETIVO_MOSTRAR_RUTA, TACTICA_MOSTRAR_RUTA},
        {OBJETIVO_MOSTRAR_RUTA_CARROS, TACTICA_MOSTRAR_RUTA_CARROS},
        {OBJETIVO_ATACAR_PUNTO, TACTICA_ATACAR_PUNTO},
        {OBJETIVO_ATACAR_PUNTO_POR_RUTA, TACTICA_ATACAR_PUNTO_POR_RUTA},
    };
    const std::vector<CObjetivo*> hechos = LosCuatro();
    for (size_t i = 0; i < hechos.size(); i++) {
        EXPECT_EQ(hechos[i]->GetTipo(), casos[i].tipo);
        ASSERT_NE(TacticaDe(hechos[i]), nullptr) << casos[i].tipo;
        EXPECT_EQ(TacticaDe(hechos[i])->GetTipo(), casos[i].tactica);
        // Not one troop has been given, yet the objective already counts as settled and its
        // desired power is 0.
        EXPECT_TRUE(hechos[i]->EstaAsentado());
        EXPECT_EQ(hechos[i]->PotenciaDeseada(), 0);

        // Made by type alone, without Init: inactive and with no tactic, which is the state a
        // record is loaded into.
        std::unique_ptr<CObjetivo> vacio(CrearObjetivoPorTipo(casos[i].tipo));
        ASSERT_NE(vacio, nullptr);
        EXPECT_FALSE(vacio->EstaActivo());
        EXPECT_EQ(TacticaDe(vacio.get()), nullptr);

        // The fixture still deletes this objective at teardown, so the destructor must cope with a
        // tactic that End has already freed.
        hechos[i]->End();
        EXPECT_EQ(TacticaDe(hechos[i]), nullptr) << "End deletes the tactic";
    }
}

TEST_F(ObjetivosRutaYPuntoTest, TheScriptCreatorsHandWhatTheyFoundToTheTactic) {
    // The first value is the objective's script name and the rest are its arguments. If creation
    // fails, the null passes through Guardado and the dynamic_cast, and the ASSERT after each call
    // stops the test there.
    const auto Crear = [&](std::initializer_list<prueba::TArgumentoScript> argumentos) {
        const std::vector<CValorScript> valores = prueba::ValoresScript(argumentos);
        CObjetivo* objetivo = CrearObjetivoPorNombre(&mundo, roma->DarEstrategia(), valores.data(),
                                                     int(valores.size()), mensaje, sizeof mensaje);
        EXPECT_NE(objetivo, nullptr) << mensaje;
        EXPECT_TRUE(objetivo && objetivo->DarCreadoPorScript());
        return Guardado(objetivo);
    };
    // The dynamic_cast checks that the name gave the right class. The point lies outside the map
    // on both axes: x -5 is raised to 0 and z 300 is lowered to the last tile, kLado - 1.
    auto* punto = dynamic_cast<CObjetivoAtacarPunto*>(Crear({"AtacarPunto", -5.0f, 300.0f}));
    ASSERT_NE(punto, nullptr);
    EXPECT_EQ(punto->DarAtaque()->DarPunto().x, 0.0f) << "moved into the map";
    EXPECT_EQ(punto->DarAtaque()->DarPunto().z, float(kLado - 1));
    auto* porRuta = dynamic_cast<CObjetivoAtacarPuntoPorRuta*>(
        Crear({"AtacarPuntoPorRuta", "Sendero"}));
    ASSERT_NE(porRuta, nullptr);
    // Comparing pointers shows that the name "Sendero" led to the fixture's own route, not to a
    // copy of it.
    EXPECT_EQ(porRuta->DarAtaque()->DarRuta(), ruta);
    auto* columna = dynamic_cast<CObjetivoMostrarRutaCarros*>(
        Crear({"MostrarRutaCarros", "Germania"}));
    ASSERT_NE(columna, nullptr);
    EXPECT_EQ(columna->DarColumna()->DarCivilizacionGuiada(), germania);
    // The route comes first and the guided civilization second. A battalion in the tactic shows
    // that its initialisation got through.
    auto* guia = dynamic_cast<CObjetivoMostrarRuta*>(
        Crear({"MostrarRuta", "Sendero", "Germania"}));
    ASSERT_NE(guia, nullptr);
    ASSERT_NE(guia->DarGuia(), nullptr);
    EXPECT_NE(guia->DarGuia()->DarBatallon(), nullptr);
}

TEST_F(ObjetivosRutaYPuntoTest, AFailedTacticInitialisationEndsTheObjective) {
    // These two live on the stack and are not owned by the fixture. Init answers 1 and must leave
    // neither a tactic nor an active objective behind.
    CObjetivoMostrarRuta sinRuta;
    EXPECT_EQ(sinRuta.Init(cerebro, nullptr, germania), 1);
    EXPECT_FALSE(sinRuta.EstaActivo());
    EXPECT_EQ(sinRuta.DarTactica(), nullptr);

    // The route is valid this time, so the failure can only come from the missing guided
    // civilization.
    CObjetivoMostrarRuta sinGuiada;
    EXPECT_EQ(sinGuiada.Init(cerebro, ruta, nullptr), 1);
    EXPECT_EQ(sinGuiada.DarTactica(), nullptr);
}

TEST_F(ObjetivosRutaYPuntoTest, NoneFinishesByItselfOrGivesATroopBack) {
    for (CObjetivo* objetivo : LosCuatro()) {
        CTropa* tropa = Romana(12.0f, kFila);
        ASSERT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), nullptr));
        objetivo->Preparar();
        objetivo->Comenzar();
        // Set to a known 0, so that the check after forty steps shows whether a step changed it.
        objetivo->PonerEsperaRetencion(0);
        Pasos(objetivo, 40);
        EXPECT_EQ(objetivo->GetEstado(), E_BASE_RUN) << objetivo->GetTipo();
        EXPECT_FALSE(objetivo->HaTerminado());
        EXPECT_EQ(objetivo->DarTicks(), 0) << "the base step does not run";
        EXPECT_EQ(objetivo->DarEsperaRetencion(), 0);
        // The value pointer may be null when the caller only wants the yes or no.
        EXPECT_FALSE(objetivo->PuedeCederTropa(tropa->DarHandle(), nullptr));
        // The list starts with an entry on purpose. It must come back empty, so the call has to
        // clear what was there and not merely add nothing.
        std::vector<TTropaLibreListada> libres = {{tropa, 1.0f}};
        objetivo->ListarTropasLibres(&libres);
        EXPECT_TRUE(libres.empty());
    }
}

TEST_F(ObjetivosRutaYPuntoTest, AnAbortedTacticLeavesTheObjectiveRunning) {
    CObjetivoMostrarRuta* guia = Guia();
    // Started without a troop: within two steps the tactic aborts for lack of members, while the
    // objective's own state stays at run. A script has to end such an objective itself.
    guia->Comenzar();
    Pasos(guia, 2);
    EXPECT_EQ(guia->DarTactica()->DarEstado(), E_BASE_ABORTADO) << "a guide without members";
    EXPECT_EQ(guia->GetEstado(), E_BASE_RUN);

    // A dead troop's handle stays listed: the base step that drops it does not run.
    CObjetivoAtacarPunto* ataque = AtaquePunto();
    CTropa* tropa = Romana(12.0f, kFila);
    // The handle is read now because the troop's pointer cannot be used after DestruirTropa.
    const int32_t id = tropa->DarHandle();
    ASSERT_TRUE(ataque->AnyadirTropa(id, nullptr));
    ataque->Comenzar();
    mundo.DestruirTropa(tropa);
    Pasos(ataque, 2);
    EXPECT_FALSE(Existe(id));
    EXPECT_EQ(ataque->DarTropas(), (std::vector<int32_t>{id}));
    EXPECT_EQ(ataque->GetEstado(), E_BASE_RUN);
}

TEST_F(ObjetivosRutaYPuntoTest, TroopsGivenAndTakenAreTheTacticsButNotTheCarts) {
    CObjetivoMostrarRuta* guia = Guia();
    CObjetivoAtacarPunto* ataque = AtaquePunto();
    CObjetivoAtacarPuntoPorRuta* porRuta = AtaqueRuta();
    CObjetivoMostrarRutaCarros* columna = Columna();
    // Fresh troops are made for each objective, so no troop is shared between two of them. Adding
    // must reach both the objective's list and the tactic's in arrival order, and removing the
    // first must leave just the second in both.
    for (CObjetivo* objetivo : std::vector<CObjetivo*>{guia, ataque, porRuta}) {
        const int32_t a = Romana(12.0f, kFila)->DarHandle();
        const int32_t b = Romana(16.0f, kFila)->DarHandle();
        ASSERT_TRUE(objetivo->AnyadirTropa(a, nullptr));
        ASSERT_TRUE(objetivo->AnyadirTropa(b, nullptr));
        EXPECT_EQ(TropasDe(TacticaDe(objetivo)), (std::vector<int32_t>{a, b}));
        objetivo->QuitarTropa(a);
        EXPECT_EQ(TropasDe(TacticaDe(objetivo)), (std::vector<int32_t>{b}))
            << objetivo->GetTipo();
        EXPECT_EQ(objetivo->DarTropas(), (std::vector<int32_t>{b}));
    }
    // The column accepts the troop as its own but makes no convoy of it, since a convoy needs a
    // cart, an escort and a route together.
    ASSERT_TRUE(columna->AnyadirTropa(Romana(12.0f, kFila)->DarHandle(), nullptr));
    EXPECT_EQ(columna->DarColumna()->DarConvoyes().DarNumElementos(), 0);
}

TEST_F(ObjetivosRutaYPuntoTest, TheGuidesParametersReachItsTactic) {
    CObjetivoMostrarRuta* guia = Guia();
    CTacticaMostrarRuta* t = guia->DarGuia();
    // The guide keeps its ranges squared: 5 is stored as 25 and 3 as 9. Code that reads them must
    // compare them with squared distances.
    EXPECT_EQ(Param(guia, {"RangoDeteccionTropas", 5.0f}), 0);
    EXPECT_FLOAT_EQ(t->DarRangoDeteccion(), 25.0f);
    EXPECT_EQ(Param(guia, {"RangoEsperaTropas", 3.0f}), 0);
    EXPECT_FLOAT_EQ(t->DarRangoEspera(), 9.0f);
    EXPECT_EQ(Param(guia, {"HacerLaEstatua", true}), 0);
    EXPECT_EQ(Param(guia, {"PuedeHuir", false}), 0);
    EXPECT_EQ(Param(guia, {"Agresivo", true}), 0);
    EXPECT_EQ(Param(guia, {"ExploradoresAdelantados", false}), 0);
    EXPECT_TRUE(t->DarHacerLaEstatua());
    EXPECT_FALSE(t->DarPuedeHuir());
    EXPECT_TRUE(t->DarAgresivo());
    EXPECT_FALSE(t->DarExploradoresAdelantados());
    EXPECT_EQ(Param(guia, {"PuedeRetirarse", false}), 0) << "the base's keyword";
    EXPECT_FALSE(guia->PuedeRetirarse());
    // An unknown name with a value falls through to the base, which answers 0, so a misspelt
    // keyword raises no error.
    EXPECT_EQ(Param(guia, {"Otro", 1.0f}), 0);

    // An empty list, a first value that is no name, a keyword without its value, and values of the
    // wrong type. Nothing is converted: a number does not pass for a boolean, nor the text "5" for
    // a number.
    const std::vector<std::vector<prueba::TArgumentoScript>> malos = {
        {}, {1.0f}, {"PuedeHuir"}, {"PuedeHuir", 1.0f}, {"RangoEsperaTropas", true},
        {"RangoDeteccionTropas", "5"},
    };
    for (const auto& valores : malos) {
        EXPECT_EQ(Param(guia, valores), 1) << valores.size();
        EXPECT_STREQ(mensaje, "Parametros Incorrectos");
    }
    EXPECT_EQ(Param(guia, {"rangodetecciontropas", 4.0f}), 0)
        << "keywords are compared with case: the base takes it as unknown";
    EXPECT_FLOAT_EQ(t->DarRangoDeteccion(), 25.0f);
}

TEST_F(ObjetivosRutaYPuntoTest, TheColumnsRangesAreTakenAsGiven) {
    CObjetivoMostrarRutaCarros* columna = Columna();
    // Unlike the guide's, these ranges are not squared: 5 stays 5 and 7 stays 7. Setting the
    // second must leave the first alone.
    EXPECT_EQ(Param(columna, {"RangoDeteccionTropas", 5.0f}), 0);
    EXPECT_FLOAT_EQ(columna->DarColumna()->DarRangoDeteccion(), 5.0f);
    EXPECT_EQ(Param(columna, {"RangoCercaniaARuta", 7.0f}), 0);
    EXPECT_FLOAT_EQ(columna->DarColumna()->DarRangoCercania(), 7.0f);
    EXPECT_FLOAT_EQ(columna->DarColumna()->DarRangoDeteccion(), 5.0f);

    const char* const kAl = " al objetivo CObjetivoMostrarRutaCarros";
    // The expected texts have accents and are compared byte for byte, so this source and the
    // objective's must keep the same encoding. A first value that is no name gets a text of its
    // own, without the shared ending.
    const struct {
        std::vector<prueba::TArgumentoScript> valores;
        std::string mensaje;
    } casos[] = {
        {{"RangoDeteccionTropas"},
         std::string("Faltan parámetros al poner el parámetro <RangoDeteccionTropas>") + kAl},
        {{"RangoCercaniaARuta", "5"},
         std::string("El parámetro debería ser un número al poner el parámetro "
                     "<RangoCercaniaARuta>") +
             kAl},
        {{1.0f}, "Parametros Incorrectos para CObjetivoMostrarRutaCarros"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Param(columna, caso.valores), 1);
        EXPECT_EQ(std::string(mensaje), caso.mensaje);
    }
    // An empty list gets the same text as a first value that is no name.
    EXPECT_EQ(Param(columna, {}), 1);
    EXPECT_STREQ(mensaje, "Parametros Incorrectos para CObjetivoMostrarRutaCarros");
}

TEST_F(ObjetivosRutaYPuntoTest, ConvoysAreAddedAndRemovedByName) {
    CObjetivoMostrarRutaCarros* columna = Columna();
    // The cart belongs to no group and the guard alone makes up "Escolta". The German troop has a
    // name but is no cart of the column, for the removal check further down.
    Nombrada("Carro", 20.0f);
    Nombrada("Guardia", 26.0f, "Escolta");
    CTropa* ajena = Germana(40.0f, 50.0f);
    mundo.RegistrarNombreEnte(ajena, "Ajena");
    const std::string al = " al objetivo CObjetivoMostrarRutaCarros";
    // Each ANIADIR_CONVOY row has a single fault: the count, the cart's type, the group's type,
    // the cart, the group or the route. The rows therefore do not fix the order of the checks.
    // Texts must match exactly, letter case included. Removals that fail answer 1 with no text,
    // except when the name is missing; "Carro" fails here because it has not been added yet.
    const struct {
        std::vector<prueba::TArgumentoScript> valores;
        std::string mensaje;
    } casos[] = {
        {{"ANIADIR_CONVOY", "Carro", "Escolta"},
         "Faltan parámetros al poner el parámetro ANIADIR_CONVOY" + al},
        {{"ANIADIR_CONVOY", 1.0f, "Escolta", "Sendero"},
         "Esperaba un nombre de carro al poner el parámetro ANIADIR_CONVOY" + al},
        {{"ANIADIR_CONVOY", "Carro", true, "Sendero"},
         "Esperaba un grupo de tropas para escoltar al carro al poner el parámetro "
         "ANIADIR_ConvOY" + al},
        {{"ANIADIR_CONVOY", "Nadie", "Escolta", "Sendero"},
         "El carro especificado no existe al poner el parámetro ANIADIR_CONVOY" + al},
        {{"ANIADIR_CONVOY", "Carro", "Vacio", "Sendero"},
         "No hay tropas en el grupo especificado al poner el parámetro ANIADIR_CONVOY" + al},
        {{"ANIADIR_CONVOY", "Carro", "Escolta", "Atajo"},
         "La ruta predefinida especificada no existe al poner el parámetro ANIADIR_CONVOY" + al},
        {{"QUITAR_CONVOY"}, "Faltan parámetros al poner el parámetro QUITAR_CONVOY" + al},
        {{"QUITAR_CONVOY", "Nadie"}, ""},
        {{"QUITAR_CONVOY", 3.0f}, ""},
        {{"QUITAR_CONVOY", "Carro"}, ""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Param(columna, caso.valores), 1) << caso.mensaje;
        EXPECT_EQ(std::string(mensaje), caso.mensaje);
    }
    // None of the failed additions may leave a half-made convoy in the column.
    EXPECT_EQ(columna->DarColumna()->DarConvoyes().DarNumElementos(), 0);

    // The full form is keyword, cart, escort group and route. The convoy is later removed by the
    // cart's name alone.
    EXPECT_EQ(Param(columna, {"ANIADIR_CONVOY", "Carro", "Escolta", "Sendero"}), 0) << mensaje;
    EXPECT_EQ(columna->DarColumna()->DarConvoyes().DarNumElementos(), 1);
    EXPECT_EQ(Param(columna, {"QUITAR_CONVOY", "Ajena"}), 1) << "a troop that pulls no cart";
    EXPECT_EQ(Param(columna, {"QUITAR_CONVOY", "Carro"}), 0);
    EXPECT_EQ(columna->DarColumna()->DarConvoyes().DarNumElementos(), 0);
}

TEST_F(ObjetivosRutaYPuntoTest, ThePointAttacksSetTheirOffensiveAndPassTheRestOn) {
    CObjetivoAtacarPunto* punto = AtaquePunto();
    CObjetivoAtacarPuntoPorRuta* porRuta = AtaqueRuta();
    // The objective handles this keyword itself and sets it on its tactic. The two tactics expose
    // it through different getters, EsSiempreOfensivo and EsOfensiva.
    EXPECT_EQ(Param(punto, {"SiempreOfensivo", true}), 0);
    EXPECT_TRUE(punto->DarAtaque()->EsSiempreOfensivo());
    EXPECT_EQ(Param(porRuta, {"SiempreOfensivo", true}), 0);
    EXPECT_TRUE(porRuta->DarAtaque()->EsOfensiva());

    for (CObjetivo* objetivo : std::vector<CObjetivo*>{punto, porRuta}) {
        const std::vector<std::vector<prueba::TArgumentoScript>> malos = {
            {"SiempreOfensivo", 1.0f}, {"SiempreOfensivo"}, {2.0f}, {}};
        for (const auto& valores : malos) {
            EXPECT_EQ(Param(objetivo, valores), 1);
            EXPECT_STREQ(mensaje, "Parametros Incorrectos");
        }
        // "Tactica" alone hands the tactic an empty list: its own answer comes back.
        char propio[kLongitudMensajeIA] = "";
        // The expected text is taken from the tactic itself, so a new wording there does not break
        // this test; what is fixed is the result, 1.
        const int esperado = TacticaDe(objetivo)->SetParam(nullptr, 0, propio, sizeof propio);
        EXPECT_EQ(Param(objetivo, {"Tactica"}), esperado);
        EXPECT_STREQ(mensaje, propio);
        EXPECT_EQ(esperado, 1);

        const int32_t id = Romana(12.0f, kFila)->DarHandle();
        // A troop and a start come first, because without a running action there would be no
        // attitude to read.
        ASSERT_TRUE(objetivo->AnyadirTropa(id, nullptr));
        objetivo->Comenzar();
        // The group's attitude is its running action's, which the start gave it.
        auto* grupo = static_cast<CTacticaBatallon*>(TacticaDe(objetivo))->DarBatallon();
        // Both attitudes are set in turn, so whichever one the start gave, at least one of the two
        // calls is a real change. The objective drops the leading "Tactica" and hands on the other
        // two values.
        for (const char* actitud : {"Defensiva", "Ofensiva"}) {
            EXPECT_EQ(Param(objetivo, {"Tactica", "ActitudBatallon", actitud}), 0) << mensaje;
            EXPECT_EQ(grupo->DarActitud(), std::string(actitud) == "Ofensiva"
                                               ? E_ACTITUD_OFENSIVA
                                               : E_ACTITUD_DEFENSIVA);
        }
        // The tactic's refusal comes back through the objective: both its result and its text.
        EXPECT_EQ(Param(objetivo, {"Tactica", "ActitudBatallon", "Feroz"}), 1);
        EXPECT_STREQ(mensaje, "La actitud no existe");
    }
}

TEST_F(ObjetivosRutaYPuntoTest, EachRecordRoundTripsMidRunWithItsTactic) {
    CObjetivoMostrarRuta* guia = Guia();
    CObjetivoMostrarRutaCarros* columna = Columna();
    CObjetivoAtacarPunto* punto = AtaquePunto();
    CObjetivoAtacarPuntoPorRuta* porRuta = AtaqueRuta();
    ASSERT_TRUE(guia->AnyadirTropa(Romana(12.0f, kFila)->DarHandle(), nullptr));
    // The guided troop stands 6 away from the guide's, z 38 against z 32, which is inside the wait
    // range of 8 set below.
    Germana(12.0f, kFila + 6.0f);
    Nombrada("Carro", 20.0f);
    Nombrada("Guardia", 26.0f, "Escolta");
    // Without a convoy the column's record would carry an empty list and prove little.
    ASSERT_EQ(Param(columna, {"ANIADIR_CONVOY", "Carro", "Escolta", "Sendero"}), 0) << mensaje;
    ASSERT_TRUE(punto->AnyadirTropa(Romana(14.0f, 20.0f)->DarHandle(), nullptr));
    ASSERT_TRUE(porRuta->AnyadirTropa(Romana(10.0f, 26.0f)->DarHandle(), nullptr));
    ASSERT_EQ(Param(guia, {"RangoEsperaTropas", 8.0f}), 0);
    // The guided side is Roma's enemy: a guide that may flee would run from it.
    ASSERT_EQ(Param(guia, {"PuedeHuir", false}), 0);
    const std::vector<CObjetivo*> todos = {guia, columna, punto, porRuta};
    for (CObjetivo* objetivo : todos) {
        objetivo->PonerCreadoPorScript(true);
        objetivo->Comenzar();
    }
    // The world moves once per round and then all four objectives step. Calling Pasos for each
    // would move the world four times as often.
    for (int i = 0; i < 20; i++) {
        mundo.Actualizar();
        for (CObjetivo* objetivo : todos) {
            objetivo->Update();
        }
    }
    // Makes sure the record is taken with the guide on its way, not in some idle state.
    ASSERT_EQ(guia->DarGuia()->DarEstadoGuia(), CTacticaMostrarRuta::ST_EN_MOVIMIENTO);

    for (CObjetivo* objetivo : todos) {
        CObjetivo* leido = IdaYVuelta(objetivo);
        ASSERT_NE(TacticaDe(leido), nullptr);
        EXPECT_EQ(TacticaDe(leido)->GetTipo(), TacticaDe(objetivo)->GetTipo());
        EXPECT_EQ(leido->DarTropas(), objetivo->DarTropas());
        EXPECT_TRUE(leido->EstaActivo());
    }
}

TEST_F(ObjetivosRutaYPuntoTest, ALoadedGuideIsANewTacticAndAFailedLoadKeepsNone) {
    CObjetivoMostrarRuta* guia = Guia();
    ASSERT_TRUE(guia->AnyadirTropa(Romana(12.0f, kFila)->DarHandle(), nullptr));
    // Kept as 36, a value to look for after the load.
    ASSERT_EQ(Param(guia, {"RangoDeteccionTropas", 6.0f}), 0);
    guia->Comenzar();
    Pasos(guia, 3);
    const prueba::TBytesArchivo bytes = Guardar(guia);

    // Loaded over another initialised guide: the tactic is made again before its record.
    CObjetivoMostrarRuta* otro = Guia();
    ASSERT_EQ(Cargar(otro, bytes), 0);
    ASSERT_NE(otro->DarGuia(), nullptr);
    EXPECT_FLOAT_EQ(otro->DarGuia()->DarRangoDeteccion(), 36.0f);
    EXPECT_EQ(otro->DarGuia()->DarEstadoGuia(), guia->DarGuia()->DarEstadoGuia());
    // The id comes from the record, so the two objectives now share one. That does no harm here,
    // as the test does not look objectives up by id.
    EXPECT_EQ(otro->DarId(), guia->DarId());

    // A record cut inside the tactic's part, or one whose tactic is absent.
    for (size_t corte : {bytes.size() - 1, bytes.size() - 40}) {
        CObjetivo* cortado = Guardado(CrearObjetivoPorTipo(OBJETIVO_MOSTRAR_RUTA));
        EXPECT_NE(Cargar(cortado, prueba::TBytesArchivo(bytes.begin(), bytes.begin() + corte)), 0);
        EXPECT_EQ(TacticaDe(cortado), nullptr) << corte;
    }
    // Initialised by type alone, so it has no route and no tactic. Its record says so, and loading
    // it is a success that leaves the tactic null, unlike the cut records above.
    CObjetivo* sinTactica = Guardado(CrearObjetivoIniciado(OBJETIVO_MOSTRAR_RUTA, cerebro));
    const prueba::TBytesArchivo vacio = Guardar(sinTactica);
    CObjetivo* leido = Guardado(CrearObjetivoPorTipo(OBJETIVO_MOSTRAR_RUTA));
    ASSERT_EQ(Cargar(leido, vacio), 0);
    EXPECT_EQ(TacticaDe(leido), nullptr);
    EXPECT_EQ(Guardar(leido), vacio);

    CContextoSerializacion contexto;
    // A null file answers 1 before anything is written.
    EXPECT_EQ(guia->Serializar(nullptr, &contexto), 1);
}

}  // namespace
