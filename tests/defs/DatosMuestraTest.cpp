#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tools/TablaModelosMuestra.h"
#include "AyudaDefiniciones.h"
#include "NombresDefinidos.h"
#include "base/SistemaFicheros.h"
#include "defs/Agrupamientos.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefPueblo.h"
#include "defs/DefRaza.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/GrupoArmas.h"
#include "defs/TiposTropa.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "tests/CarpetasPrueba.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

const char* const kPueblos[] = {"Romanos", "Barbaros", "Egipcios"};
const char* const kPapeles[] = {"INF_LIGERA", "INF_PESADA", "ARQUERO",
                                "CABALLERIA", "CENTURION",  "MAQUINA"};

class DatosMuestraTest : public DefinicionesTest {
protected:
    void SetUp() override {
        DefinicionesTest::SetUp();
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        CargarComoElJuego();
    }
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        DefinicionesTest::TearDown();
    }

    void CargarComoElJuego() {
        const TFicheroDefiniciones* fallido = nullptr;
        ASSERT_EQ(CargarDefinicionesJuego(&fallido), 0) << (fallido ? fallido->fichero : "");
    }

    std::string raizAnterior;
};

TEST_F(DatosMuestraTest, CargaSinUnSoloAviso) {
    for (const std::string& mensaje : mensajes) {
        ADD_FAILURE() << mensaje;
    }
    EXPECT_GT(DarNumeroFormaciones(), 0);
    EXPECT_GT(DarListaDefUnidades()->DarNumElementos(), 0);
    EXPECT_GT(DarListaDefProyectiles()->DarNumElementos(), 0);
    EXPECT_LE(DarPotenciaMinimaUnidades(), DarPotenciaMaximaUnidades());
    EXPECT_EQ(DarListaDefRazas()->DarNumElementos(), 3);
    EXPECT_GT(DarListaDefEstructuras()->DarNumElementos(), 0);
    EXPECT_GT(DarListaDefVisuales()->DarNumElementos(), 0);
    EXPECT_GT(DarListaDefHabilidades()->DarNumElementos(), 0);
    EXPECT_GT(DarListaDefPueblos()->DarNumElementos(), 0);
    EXPECT_GT(DarListaDefTiposTerreno()->DarNumElementos(), 0);
}

// Every behaviour, familiar, model and group that a sample definition names exists, and every
// model has its file to load.
TEST_F(DatosMuestraTest, TodoLoQueNombraUnaDefinicionExisteYCarga) {
    CTiposTropa tipos;
    ASSERT_EQ(CargarTiposTropa(&tipos), 0);
    for (const std::string& fallo : nombres_definidos::NombresSinDefinir(VARNHOLT_DATA, &tipos)) {
        ADD_FAILURE() << fallo;
    }
    LiberarTiposTropa(&tipos);
}

// A unit whose model is in no catalogue nor file, and whose familiar has no definition; a block
// that needs a group the people lacks: each is a fault of the check (a group it may do without
// is not).
TEST_F(DefinicionesTest, LaComprobacionDeNombresSenalaLoQueFalta) {
    ASSERT_EQ(CargarFicheroDefiniciones(
                  Escribir("Unidades.dat",
                           "{\n*UNIDAD\n{\n*TIPO U\n*BASE INFANTERIA_LIGERA\n*MOTOR sin_modelo\n"
                           "*TIPO_FAMILIAR HALCON\n}\n}\n")
                      .c_str()),
              0);
    CTiposTropa tipos;
    ASSERT_EQ(LeerFicheroTiposTropa(
                  &tipos, Escribir("Tipos.dat",
                                   "{\n*DEFTIPOTROPA\n{\n*NOMBRE ESTANDAR\n*RAZA Romanos\n"
                                   "*GRUPO { *NOMBRE LIGERA *UNIDAD U 100 }\n}\n"
                                   "*DEFBLOQUETROPAS\n{\n*NOMBRE B\n*GRUPO PESADA 2 NECESARIO\n"
                                   "*GRUPO MAQUINA 1\n}\n}\n")
                                  .c_str()),
              0);
    const std::vector<std::string> fallos = nombres_definidos::NombresSinDefinir(carpeta, &tipos);
    LiberarTiposTropa(&tipos);
    const std::vector<std::string> esperados = {"U: familiar HALCON sin definir",
                                                "U: modelo sin_modelo fuera del catalogo",
                                                "B: grupo PESADA sin definir en ESTANDAR"};
    EXPECT_EQ(fallos, esperados);
}

// The front-end menus read only the races and the structures, with nothing loaded before.
TEST_F(DefinicionesTest, MenusCarganRazasYEstructurasSinAviso) {
    const char* raiz = DarRaizDatos();
    const std::string anterior = raiz ? raiz : "";
    PonerRaizDatos(VARNHOLT_DATA);
    EXPECT_EQ(CargarFicheroDefiniciones("Def\\DefRazas.dat"), 0);
    EXPECT_EQ(CargarFicheroDefiniciones("Def\\DefEstructuras.dat"), 0);
    PonerRaizDatos(anterior.c_str());
    for (const std::string& mensaje : mensajes) {
        ADD_FAILURE() << mensaje;
    }
    EXPECT_EQ(DarListaDefRazas()->DarNumElementos(), 3);
    EXPECT_GT(DarListaDefEstructuras()->DarNumElementos(), 0);
}

// What the mission start and the AI data read after the definitions.
TEST_F(DatosMuestraTest, AgrupamientosYTiposDeTropaSinAviso) {
    ASSERT_EQ(CargarAgrupamientos(nullptr), 0);
    CTiposTropa tipos;
    ASSERT_EQ(CargarTiposTropa(&tipos), 0);
    for (const std::string& mensaje : mensajes) {
        ADD_FAILURE() << mensaje;
    }
    for (const char* nombre : {"DEFAULT", "ATAQUE", "DEFENSA"}) {
        EXPECT_NE(BuscarAgrupamiento(nombre), nullptr) << nombre;
    }
    for (CIteradorLista<TAgrupamiento*> it(DarListaAgrupamientos()); !it.Terminado();
         it.Siguiente()) {
        float suma = 0.0f;
        for (int i = 0; i < it.DarElemento()->numEntradas; i++) {
            suma += it.DarElemento()->entradas[i].peso;
        }
        EXPECT_NEAR(suma, 1.0f, 1e-5f) << it.DarElemento()->nombre;
    }
    for (const char* pueblo : kPueblos) {
        CDefTipoTropa* tipo = tipos.BuscarTipo("ESTANDAR", pueblo);
        ASSERT_NE(tipo, nullptr) << pueblo;
        for (const char* papel : kPapeles) {
            const TDefUnidad* unidad = BuscarDefUnidadPorIdentificador(papel, pueblo);
            ASSERT_NE(unidad, nullptr) << pueblo << papel;
            CTropa tropa;
            ASSERT_EQ(tropa.Init(0.0f, unidad->tipo, TVector3{}, nullptr, nullptr), 0);
            EXPECT_NE(tipo->BuscarGrupoDeTropa(&tropa, false), nullptr) << pueblo << papel;
        }
        // Every entry of a composition names a group of the people or a stand-in for one.
        for (CIteradorLista<TAgrupamiento*> it(DarListaAgrupamientos()); !it.Terminado();
             it.Siguiente()) {
            for (int i = 0; i < it.DarElemento()->numEntradas; i++) {
                const TEntradaAgrupamiento& entrada = it.DarElemento()->entradas[i];
                bool hay = tipo->BuscarGrupo(entrada.tipo) != nullptr;
                for (int k = 0; k < entrada.numSustitutos; k++) {
                    hay = hay || tipo->BuscarGrupo(entrada.sustitutos[k].nombre) != nullptr;
                }
                EXPECT_TRUE(hay) << pueblo << " " << entrada.tipo;
            }
        }
    }
    // The computer players' own troop type: the groups their objectives and training ask for.
    for (const char* pueblo : kPueblos) {
        CDefTipoTropa* tipo = tipos.BuscarTipo("TIPO_A", pueblo);
        ASSERT_NE(tipo, nullptr) << pueblo;
        for (const char* grupo : {"PESADAS", "DISTANCIA", "CENTURION", "EXPLORADOR",
                                  "EXPLORADOR_RESERVA", "ARQUERO", "CONSTRUCTOR",
                                  "DEFENSORES_TORRES", "BOSQUE_DISTANCIA", "LIGERAS",
                                  "CABALLERIA_NOBOSQUE", "EX_CAMPO_ABIERTO", "BOSQUE_MELEE",
                                  "BOSQUE_MELEE_BLINDADA", "MAQUINA_NOBOSORI"}) {
            CGrupoTipoTropa* encontrado = tipo->BuscarGrupo(grupo);
            ASSERT_NE(encontrado, nullptr) << pueblo << " " << grupo;
            const TUnidadTipoTropa* entrada = encontrado->unidades.DarCabeza()->elemento;
            ASSERT_NE(entrada->unidad, nullptr) << pueblo << " " << grupo;
            EXPECT_STREQ(entrada->unidad->raza, pueblo) << grupo;
            EXPECT_EQ((entrada->flags & FLAG_NO_ENTRENABLE) != 0, std::string(grupo) == "CENTURION")
                << pueblo << " " << grupo;
        }
    }
    for (CIteradorLista<CDefBloqueTropas*> it(&tipos.bloques); !it.Terminado(); it.Siguiente()) {
        for (CIteradorLista<TEntradaBloqueTropas*> e(&it.DarElemento()->grupos); !e.Terminado();
             e.Siguiente()) {
            EXPECT_NE(tipos.BuscarTipo("ESTANDAR", "Romanos")->BuscarGrupo(e.DarElemento()->grupo),
                      nullptr)
                << e.DarElemento()->grupo;
        }
    }
    LiberarTiposTropa(&tipos);
    LiberarAgrupamientos();
}

// The classes by which the computer players' groups fight each troop, in their own troop type,
// and the formations the pikemen and the heavy infantry change into in a fight.
TEST_F(DatosMuestraTest, LasClasesDeCombateDelOrdenadorTienenSusTropasYFormaciones) {
    CTiposTropa tipos;
    ASSERT_EQ(CargarTiposTropa(&tipos), 0);
    struct Caso {
        const char* pueblo;
        const char* grupo;
        const char* unidad;  // null: the people has none
    };
    const Caso casos[] = {
        {"Romanos", "ARQUEROS", "SAGITARIO"},
        {"Romanos", "CABALLERIA", "EQUITE"},
        {"Romanos", "INFANTERIA_PESADA", "LEGIONARIO"},
        {"Romanos", "MELEE_NOBOSQUE", "EQUITE"},
        {"Romanos", "PIQUERO", nullptr},
        {"Barbaros", "ARQUEROS", "ARQUERO_BARBARO"},
        {"Barbaros", "CABALLERIA", "JINETE_GERMANO"},
        {"Barbaros", "INFANTERIA_PESADA", "HACHERO_GERMANO"},
        {"Barbaros", "MELEE_NOBOSQUE", "JINETE_GERMANO"},
        {"Barbaros", "PIQUERO", nullptr},
        {"Egipcios", "ARQUEROS", "ARQUERO_NUBIO"},
        {"Egipcios", "CABALLERIA", "JINETE_EGIPCIO"},
        {"Egipcios", "INFANTERIA_PESADA", "INFANTERIA_PESADA"},
        {"Egipcios", "MELEE_NOBOSQUE", "JINETE_EGIPCIO"},
        {"Egipcios", "PIQUERO", "PIQUERO_EGIPCIO"},
    };
    for (const Caso& caso : casos) {
        CDefTipoTropa* tipo = tipos.BuscarTipo("TIPO_A", caso.pueblo);
        ASSERT_NE(tipo, nullptr) << caso.pueblo;
        CGrupoTipoTropa* grupo = tipo->BuscarGrupo(caso.grupo);
        if (!caso.unidad) {
            EXPECT_EQ(grupo, nullptr) << caso.pueblo << " " << caso.grupo;
            continue;
        }
        ASSERT_NE(grupo, nullptr) << caso.pueblo << " " << caso.grupo;
        ASSERT_EQ(grupo->unidades.DarNumElementos(), 1) << caso.pueblo << " " << caso.grupo;
        TDefUnidad* unidad = grupo->unidades.DarCabeza()->elemento->unidad;
        ASSERT_NE(unidad, nullptr) << caso.pueblo << " " << caso.grupo;
        EXPECT_STREQ(unidad->tipo, caso.unidad) << caso.grupo;
        // Cavalry must not fight into closed forest, which it cannot enter.
        if (std::string(caso.grupo) == "MELEE_NOBOSQUE") {
            EXPECT_NE(unidad->mascaraTerreno & (1u << BOSQUE_CERRADO), 0u) << unidad->tipo;
        }
        if (std::string(caso.grupo) == "PIQUERO") {
            EXPECT_NE(unidad->BuscarFormacionConFlags(FLAG_PLANTADA), nullptr) << unidad->tipo;
            EXPECT_NE(unidad->BuscarFormacionConFlags(FLAG_ARMAS_LEVANTADAS), nullptr)
                << unidad->tipo;
        }
        if (std::string(caso.grupo) == "INFANTERIA_PESADA") {
            EXPECT_NE(unidad->BuscarFormacionConFlags(FLAG_TORTUGA), nullptr) << unidad->tipo;
        }
    }
    LiberarTiposTropa(&tipos);
}

// The fortress wave roles of the computer players: a people has a role's group only when it has
// troops for it, so that a role it lacks is filled by any troop.
TEST_F(DatosMuestraTest, LosPapelesDeLasOleadasContraFortalezasTienenSusTropas) {
    CTiposTropa tipos;
    ASSERT_EQ(CargarTiposTropa(&tipos), 0);
    constexpr size_t kNumGrupos = 12;
    const char* const grupos[kNumGrupos] = {
        "FORT_ESCALAS",      "FORT_TORRE_ASALTO",       "FORT_ARIETE",
        "FORT_CATAPULTAS",   "FORT_BALLESTAS",          "FORT_MELEE_PESADA",
        "FORT_MELEE_LIGERA", "FORT_PIQUEROS",           "FORT_DISTANCIA",
        "FORT_CABALLERIA_ARQUERA", "FORT_CABALLERIA_PESADA", "FORT_ESPECIALES",
    };
    // Per people, the first unit of each group above in order; null: no such group.
    const struct {
        const char* pueblo;
        const char* unidades[kNumGrupos];
    } casos[] = {
        {"Romanos",
         {"ESCALA_ROMANA", "TORRE_ASALTO_ROMANA", nullptr, "CATAPULTA_ROMANA", nullptr,
          "LEGIONARIO", "VELITE", nullptr, "SAGITARIO", "SAGITARIO_EQUITE", "EQUITE",
          "CENTURION_ROMANO"}},
        {"Barbaros",
         {nullptr, nullptr, "ARIETE", nullptr, nullptr, "HACHERO_GERMANO",
          "GUERRERO_GALO", nullptr, "ARQUERO_BARBARO", nullptr, "JINETE_GERMANO", "JEFE_GALO"}},
        {"Egipcios",
         {nullptr, nullptr, nullptr, nullptr, "ESCORPION_EGIPCIO", "INFANTERIA_PESADA",
          "LANCERO_EGIPCIO", "PIQUERO_EGIPCIO", "ARQUERO_NUBIO", "JINETE_PARTO", "JINETE_EGIPCIO",
          "GENERAL_EGIPCIO"}},
    };
    for (const auto& caso : casos) {
        CDefTipoTropa* tipo = tipos.BuscarTipo("TIPO_A", caso.pueblo);
        ASSERT_NE(tipo, nullptr) << caso.pueblo;
        for (size_t i = 0; i < kNumGrupos; i++) {
            const CGrupoTipoTropa* grupo = tipo->BuscarGrupo(grupos[i]);
            if (!caso.unidades[i]) {
                EXPECT_EQ(grupo, nullptr) << caso.pueblo << " " << grupos[i];
                continue;
            }
            ASSERT_NE(grupo, nullptr) << caso.pueblo << " " << grupos[i];
            const TDefUnidad* unidad = grupo->unidades.DarCabeza()->elemento->unidad;
            ASSERT_NE(unidad, nullptr) << caso.pueblo << " " << grupos[i];
            EXPECT_STREQ(unidad->tipo, caso.unidades[i]) << grupos[i];
            EXPECT_STREQ(unidad->raza, caso.pueblo) << grupos[i];
        }
    }
    LiberarTiposTropa(&tipos);
}

TEST_F(DatosMuestraTest, RazasCompletas) {
    // The kinds each people trains: seven of the first levy (the Egyptians have their pikemen
    // besides) and those of the second, four Roman, three Barbarian and three Egyptian; the
    // Egyptians also train their temple's acolytes, the Romans their assault tower.
    const struct {
        const char* pueblo;
        int generadas;
    } casos[] = {{"Romanos", 12}, {"Barbaros", 10}, {"Egipcios", 12}};
    for (const auto& caso : casos) {
        const char* pueblo = caso.pueblo;
        const TDefRaza* raza = BuscarDefRaza(pueblo);
        ASSERT_NE(raza, nullptr) << pueblo;
        EXPECT_EQ(raza->genera.DarNumElementos(), caso.generadas) << pueblo;
        // Its healer among them, or no player of that people ever trains one.
        int medicos = 0;
        for (int i = 0; i < raza->genera.DarNumElementos(); i++) {
            medicos += raza->genera[i]->tipoEspecial == ESPECIAL_MEDICO ? 1 : 0;
        }
        EXPECT_EQ(medicos, 1) << pueblo;
        EXPECT_GT(raza->maxMedicos, 0) << pueblo;
        ASSERT_NE(raza->unidadCenturion, nullptr) << pueblo;
        EXPECT_EQ(raza->unidadCenturion->tipoEspecial, ESPECIAL_CENTURION) << pueblo;
        EXPECT_NE(BuscarDefEstructura(raza->guarnicion), nullptr) << pueblo;
        for (int i = 0; i < raza->construye.DarNumElementos(); i++) {
            EXPECT_NE(BuscarDefEstructura(raza->construye[i]), nullptr) << raza->construye[i];
        }
        // A fresh leader has the first rank, and each rank's place in the list is the one its
        // ability asks for: the troops about him are bound from the start and stay bound.
        ASSERT_GT(raza->nivelesCenturion.DarNumElementos(), 0) << pueblo;
        EXPECT_EQ(raza->nivelesCenturion[0]->experiencia, 0) << pueblo;
        for (int i = 0; i < raza->nivelesCenturion.DarNumElementos(); i++) {
            const char* habilidad = raza->nivelesCenturion[i]->habilidad;
            const TDefHabilidad* definicion = BuscarDefHabilidad(InternarNombre(habilidad));
            ASSERT_NE(definicion, nullptr) << habilidad;
            EXPECT_EQ(definicion->nivelNecesario, i) << habilidad;
        }
        ASSERT_GT(raza->packs.DarNumElementos(), 0) << pueblo;
        for (int p = 0; p < raza->packs.DarNumElementos(); p++) {
            for (int i = 0; i < raza->packs[p]->DarNumElementos(); i++) {
                const char* tropa = (*raza->packs[p])[i]->tropa;
                EXPECT_NE(BuscarDefUnidad(tropa), nullptr) << tropa;
            }
        }
    }
}

// Every soldier base the troop and soldier classes know has a kind in the data: a people trains it
// and fields it in a later pack (the first is the skirmish's starting army), it fights with its
// own weapons in each formation, and its model plays the gestures its body asks for beyond
// every figure's.
TEST_F(DatosMuestraTest, EveryFightingBaseHasATrainedKindWithItsWeaponsAndGestures) {
    const struct {
        const char* base;
        const char* pueblo;
        std::vector<const char*> gestos;
    } casos[] = {
        {"HONDERO", "Romanos", {}},
        {"GLADIADOR", "Romanos", {"DISPARAR_CENTRO", "DISPARAR_DCHA", "DISPARAR_IZQ"}},
        {"CENTURION_A_PIE", "Romanos", {}},
        {"CABALLERIA_ARQUERA", "Romanos", {"CARGAR_XTATIC", "CARGAR_XTATIC_INVERSO"}},
        {"CAZADOR", "Barbaros", {"APUNTAR_AGACHADO", "DISPARAR_AGACHADO"}},
        {"GALO_ESPADON", "Barbaros", {}},
        {"LOBO", "Barbaros", {"REPOSO_2"}},
        {"PIQUERO", "Egipcios", {"ATACAR_FRONTAL", "REPOSO_OFENSIVO"}},
        {"PIQUERO_ELITE", "Egipcios", {}},
        {"CUADRIGA", "Egipcios", {}},
        {"CABALLERIA_PARTHA", "Egipcios", {}},
        {"BALLESTA_MOVIL", "Egipcios", {}},
        {"TORRE_ASALTO", "Romanos", {}},
    };
    for (const auto& caso : casos) {
        TDefUnidad* unidad = nullptr;
        for (auto* n = DarListaDefUnidades()->DarCabeza(); n && !unidad; n = n->siguiente) {
            TDefUnidad* u = n->elemento;
            unidad = u->base && std::string(u->base) == caso.base ? u : nullptr;
        }
        ASSERT_NE(unidad, nullptr) << caso.base;
        EXPECT_STREQ(unidad->raza, caso.pueblo) << unidad->tipo;
        const TDefRaza* raza = BuscarDefRaza(caso.pueblo);
        ASSERT_NE(raza, nullptr);
        bool entrena = false;
        for (int i = 0; i < raza->genera.DarNumElementos(); i++) {
            entrena = entrena || raza->genera[i] == unidad;
        }
        EXPECT_TRUE(entrena) << unidad->tipo;
        bool enPack = unidad->tipoEspecial == ESPECIAL_MAQUINA;  // machines come from no pack
        for (int p = 1; p < raza->packs.DarNumElementos(); p++) {
            for (int i = 0; i < raza->packs[p]->DarNumElementos(); i++) {
                enPack = enPack || std::string((*raza->packs[p])[i]->tropa) == unidad->tipo;
            }
        }
        EXPECT_TRUE(enPack) << unidad->tipo;
        if (unidad->tipoEspecial != ESPECIAL_MAQUINA) {
            const TDefArma* cerca = BuscarDefArma(unidad->tipo, "NORMAL");
            EXPECT_NE(cerca, nullptr) << unidad->tipo;
            for (CIteradorLista<CDefFormacion*> it(&unidad->formaciones); !it.Terminado();
                 it.Siguiente()) {
                EXPECT_EQ(it.DarElemento()->armaCuerpoCuerpo, cerca) << unidad->tipo;
                EXPECT_EQ(it.DarElemento()->armaDistancia, BuscarDefArma(unidad->tipo, "DISPARO"))
                    << it.DarElemento()->identificador;
            }
        }
        const auto& modelos = modelos_muestra::Modelos();
        const auto modelo = std::find_if(modelos.begin(), modelos.end(), [&](const auto& m) {
            return unidad->motor == std::string(m.nombre);
        });
        ASSERT_NE(modelo, modelos.end()) << unidad->tipo;
        for (const char* gesto : caso.gestos) {
            EXPECT_TRUE(std::any_of(modelo->animaciones.begin(), modelo->animaciones.end(),
                                    [&](const auto& a) { return std::string(a.nombre) == gesto; }))
                << unidad->tipo << " " << gesto;
        }
    }
    // The elite pikemen's defence: a share of each blow for one to three attackers, less the more
    // they are, carried by the elite pikemen.
    const TDefHabilidad* defensa = BuscarDefHabilidad(InternarNombre("DEFENSA_INFERIORIDAD"));
    ASSERT_NE(defensa, nullptr);
    ASSERT_EQ(defensa->modificadores.DarNumElementos(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_GT(defensa->modificadores[i], 0.0f);
        EXPECT_LT(defensa->modificadores[i], i == 0 ? 1.0f : defensa->modificadores[i - 1]);
    }
    const TDefUnidad* guardia = BuscarDefUnidad("PIQUERO_REAL");
    ASSERT_NE(guardia, nullptr);
    bool lleva = false;
    for (int i = 0; i < guardia->habilidades.DarNumElementos(); i++) {
        lleva = lleva || guardia->habilidades[i] == defensa->nombre;
    }
    EXPECT_TRUE(lleva);
}

TEST_F(DatosMuestraTest, HabilidadesEstructurasYVisualesEnlazadas) {
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        for (int i = 0; i < unidad->habilidades.DarNumElementos(); i++) {
            EXPECT_NE(BuscarDefHabilidad(unidad->habilidades[i]), nullptr)
                << unidad->tipo << " " << unidad->habilidades[i];
        }
    }
    for (CIteradorLista<TDefHabilidad*> it(DarListaDefHabilidades()); !it.Terminado();
         it.Siguiente()) {
        EXPECT_NE(it.DarElemento()->nombre, nullptr) << it.DarElemento()->nombreTraducible;
    }
    // A village, a barracks, a garrison, a bridge, a gate, a defence tower and a scaffold.
    for (const char* tipo : {"PUEBLO", "BARRACON", "GUARNICION", "PUENTE", "PUERTA",
                             "TORRE_DEFENSA", "ANDAMIO"}) {
        const TDefEstructura* estructura = BuscarDefEstructuraDeRaza(tipo, nullptr);
        ASSERT_NE(estructura, nullptr) << tipo;
        EXPECT_NE(BuscarDefVisual(estructura->representacion), nullptr) << tipo;
    }
    const TDefEstructura* puente = BuscarDefEstructuraDeRaza("PUENTE", "Romanos");
    ASSERT_NE(puente, nullptr);
    EXPECT_EQ(puente->funcionSuperficie, FUNCION_PARABOLICA);
    EXPECT_GT(puente->DarAlturaSuperficie(puente->anchoSuperficie / 2), 0.0f);
    EXPECT_EQ(BuscarDefEstructuraDeRaza("TORRE_DEFENSA", "Barbaros"), nullptr);
    for (CIteradorLista<TDefProyectil*> it(DarListaDefProyectiles()); !it.Terminado();
         it.Siguiente()) {
        EXPECT_NE(BuscarDefVisual(it.DarElemento()->visual), nullptr) << it.DarElemento()->visual;
    }
    for (CIteradorLista<TDefTipoTerreno*> it(DarListaDefTiposTerreno()); !it.Terminado();
         it.Siguiente()) {
        const char* tipoPuente = it.DarElemento()->tipoPuente;
        EXPECT_TRUE(tipoPuente[0] == '\0' || BuscarDefEstructura(tipoPuente)) << tipoPuente;
    }
    ASSERT_NE(BuscarDefPueblo("PUEBLO_GALO1"), nullptr);
    EXPECT_EQ(BuscarDefPueblo("PUEBLO_GALO1")->clase, PUEBLO_GALO1);
    EXPECT_NE(BuscarDefPueblo("BARRACON"), nullptr);
}

// An ability that fights with a weapon state finds that weapon among the unit's (by its exact
// flag word), and does not reach farther or closer than the weapon can. A thrown one throws the
// unit's weapon of its own name: without it the troop would throw its formation's weapon.
TEST_F(DatosMuestraTest, HabilidadesConSuArma) {
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        for (int i = 0; i < unidad->habilidades.DarNumElementos(); i++) {
            const TDefHabilidad* habilidad = BuscarDefHabilidad(unidad->habilidades[i]);
            if (habilidad && (habilidad->flagsTipo & FLAG_ATAQUE_ARROJADIZO) != 0) {
                EXPECT_NE(BuscarDefArma(unidad->tipo, habilidad->nombre), nullptr)
                    << unidad->tipo << " " << habilidad->nombre;
            }
            if (!habilidad || habilidad->estadoArma == 0) {
                continue;
            }
            const TDefArma* arma = BuscarDefArmaPorFlags(unidad->tipo, habilidad->estadoArma);
            ASSERT_NE(arma, nullptr) << unidad->tipo << " " << habilidad->nombre;
            if (habilidad->rangoMaximo > 0.0f) {
                EXPECT_LE(habilidad->rangoMaximo, arma->rangoMax)
                    << unidad->tipo << " " << habilidad->nombre;
            }
            if (habilidad->rangoMinimo > 0.0f) {
                EXPECT_GE(habilidad->rangoMinimo, arma->rangoMin)
                    << unidad->tipo << " " << habilidad->nombre;
            }
        }
    }
}

// A thrown volley aimed at a troop walks up to it and keeps it as the troop's target from beyond
// hand-to-hand reach: a troop whose ability action may not be interrupted takes no orders,
// cannot move, and so lets a target out of its reach go before the volley leaves.
TEST_F(DatosMuestraTest, ThrownVolleysAtATroopCanBeInterrupted) {
    for (CIteradorLista<TDefHabilidad*> it(DarListaDefHabilidades()); !it.Terminado();
         it.Siguiente()) {
        const TDefHabilidad* habilidad = it.DarElemento();
        const uint32_t volea = FLAG_ATAQUE_ARROJADIZO | FLAG_LANZABLE;
        if ((habilidad->flagsTipo & volea) == volea &&
            (habilidad->condiciones & FLAG_CONDICION_TARGET_TROPA_ENEMIGA) != 0) {
            EXPECT_EQ(habilidad->flagsTipo & FLAG_NO_ABORTABLE, 0u) << habilidad->nombre;
        }
    }
}

// Every ability the code has an action or a lookup for is defined, and each that a unit of the
// three peoples can use is carried by one; the horse archers' Parthian shot and the veterans'
// levels wait for the units and the promotions that take them.
TEST_F(DatosMuestraTest, HabilidadesDelCodigoDefinidasYLlevadas) {
    struct TCaso {
        const char* habilidad;
        bool llevada;
    };
    const TCaso casos[] = {
        {"RED", true},         {"BOLEADORAS", true},        {"REZAR", true},
        {"REZAR_PROJIMO", true}, {"REZAR_ROBAR", true},      {"CEGAR_TROPA", true},
        {"CEGAR_ZONA", true},  {"CRIATURAS_BOSQUE", true},   {"ALMAS", true},
        {"KIT_CURACION_EXTRA", true}, {"ESPEJISMO_MANEJABLE", true}, {"VENENO", true},
        {"DISPARO_METRALLA", true}, {"DISPARO_PARTHO", true}, {"ACELERAR_RECUPERACION_MANA", true},
        {"MEJORIA_EXPERIENCIA_NIVEL_1", false}, {"MEJORIA_EXPERIENCIA_NIVEL_2", false},
        {"MEJORIA_EXPERIENCIA_NIVEL_3", false}, {"ATAQUE_CABEZA", true},
        {"ATAQUE_SORPRESA", true},
    };
    for (const TCaso& caso : casos) {
        const char* nombre = InternarNombre(caso.habilidad);
        ASSERT_NE(nombre, nullptr) << caso.habilidad;
        EXPECT_NE(BuscarDefHabilidad(nombre), nullptr) << caso.habilidad;
        bool llevada = false;
        for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado();
             it.Siguiente()) {
            const TDefUnidad* unidad = it.DarElemento();
            for (int i = 0; i < unidad->habilidades.DarNumElementos(); i++) {
                llevada = llevada || InternarNombre(unidad->habilidades[i]) == nombre;
            }
        }
        if (caso.llevada) {
            EXPECT_TRUE(llevada) << caso.habilidad << " is carried by no unit";
        }
    }
}

// Only a hunter hides in a forest on its own, so an ability that needs its troop hidden there is
// carried by hunters alone, and by one at least: on anyone else it is a button that never lights.
TEST_F(DatosMuestraTest, LasHabilidadesDeEmboscadaLasLlevanLosCazadores) {
    const char* cazador = InternarNombre("CAZADOR");
    int llevadas = 0;
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        for (int i = 0; i < unidad->habilidades.DarNumElementos(); i++) {
            const TDefHabilidad* habilidad =
                BuscarDefHabilidad(InternarNombre(unidad->habilidades[i]));
            if (habilidad && (habilidad->condiciones & FLAG_CONDICION_OCULTA_BOSQUE) != 0) {
                EXPECT_EQ(unidad->base, cazador) << unidad->tipo << " cannot hide for "
                                                 << habilidad->nombre;
                llevadas++;
            }
        }
    }
    EXPECT_GT(llevadas, 0) << "no hunter lies in ambush";
}

// The souls give up the troop's own ordinary soldiers, so only a troop that has some can carry
// them: on a healer alone, or on any troop of one, it is a button that spends mana for nothing.
TEST_F(DatosMuestraTest, LasAlmasLasLlevaUnaTropaConSoldadosQueEntregar) {
    const char* almas = InternarNombre("ALMAS");
    int llevadas = 0;
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        for (int i = 0; i < unidad->habilidades.DarNumElementos(); i++) {
            if (InternarNombre(unidad->habilidades[i]) == almas) {
                EXPECT_EQ(unidad->tipoEspecial, -1) << unidad->tipo << " has nobody to give up";
                EXPECT_GT(unidad->maxUnidadesTropa, 1) << unidad->tipo << " has nobody to give up";
                llevadas++;
            }
        }
    }
    EXPECT_GT(llevadas, 0) << "nobody gives up souls";
}

// The formations' bonuses work the way their descriptions say: the tortoise shields from arrows,
// the marching column and the open line expose, the scattered order fears swords.
TEST_F(DatosMuestraTest, FormacionesProtegenComoDicen) {
    const TDefArma* flecha = BuscarDefArma("SAGITARIO", "DISPARO");
    const TDefArma* espada = BuscarDefArma("EQUITE", "NORMAL");
    TDefUnidad* legionario = BuscarDefUnidad("LEGIONARIO");
    ASSERT_NE(flecha, nullptr);
    ASSERT_NE(espada, nullptr);
    ASSERT_NE(legionario, nullptr);
    const TDanyoNombrado* normal = legionario->BuscarDanyoEstado("NORMAL");
    ASSERT_NE(normal, nullptr);
    const auto danyo = [&](const TDefArma* arma, const char* formacion) {
        return CalcularDanyoArmaContraDefensa(*arma, nullptr, normal->danyo,
                                              BuscarDefFormacion(formacion), false);
    };
    const int32_t flechaCuadro = danyo(flecha, "DEFAULT");
    EXPECT_LT(danyo(flecha, "TORTUGA"), flechaCuadro);
    EXPECT_LT(danyo(flecha, "DISPERSA"), flechaCuadro);
    EXPECT_GT(danyo(flecha, "COLUMNA"), flechaCuadro);
    const int32_t espadaCuadro = danyo(espada, "DEFAULT");
    EXPECT_LT(danyo(espada, "TORTUGA"), espadaCuadro);
    EXPECT_LT(danyo(espada, "DEFENSA_MURALLA"), espadaCuadro);
    EXPECT_GT(danyo(espada, "LINEA"), espadaCuadro);
    EXPECT_GT(danyo(espada, "DISPERSA"), espadaCuadro);
}

TEST_F(DatosMuestraTest, CadaPuebloTieneSusTropas) {
    for (const char* pueblo : kPueblos) {
        for (const char* papel : kPapeles) {
            TDefUnidad* unidad = BuscarDefUnidadPorIdentificador(papel, pueblo);
            ASSERT_NE(unidad, nullptr) << pueblo << " " << papel;
            EXPECT_NE(unidad->base, nullptr) << unidad->tipo;
            EXPECT_NE(unidad->formacionEstandar, nullptr) << unidad->tipo;
            EXPECT_TRUE(unidad->TieneFormacion(unidad->formacionEstandar)) << unidad->tipo;
            EXPECT_NE(BuscarDefArma(unidad->tipo, "NORMAL"), nullptr) << unidad->tipo;
        }
        const TDefUnidad* centurion = BuscarDefUnidadPorIdentificador("CENTURION", pueblo);
        EXPECT_EQ(centurion->tipoEspecial, ESPECIAL_CENTURION);
        const TDefUnidad* maquina = BuscarDefUnidadPorIdentificador("MAQUINA", pueblo);
        EXPECT_EQ(maquina->tipoEspecial, ESPECIAL_MAQUINA);
        EXPECT_NE(maquina->armaEspecial, nullptr) << maquina->tipo;
        EXPECT_TRUE(maquina->TienePosicionesMaquina()) << maquina->tipo;
    }
}

// Every fighting type fights with its own weapons and takes damage by its NORMAL state in each of
// its formations; the shared formations name neither.
TEST_F(DatosMuestraTest, EveryFightingTypesFormationsNameItsOwnWeaponsAndDefence) {
    for (const char* pueblo : kPueblos) {
        for (const char* papel : kPapeles) {
            TDefUnidad* unidad = BuscarDefUnidadPorIdentificador(papel, pueblo);
            ASSERT_NE(unidad, nullptr) << pueblo << " " << papel;
            if (unidad->tipoEspecial == ESPECIAL_MAQUINA) {
                continue;
            }
            const TDefArma* cerca = BuscarDefArma(unidad->tipo, "NORMAL");
            const TDefArma* lejos = BuscarDefArma(unidad->tipo, "DISPARO");
            ASSERT_GT(unidad->formaciones.DarNumElementos(), 0) << unidad->tipo;
            for (CIteradorLista<CDefFormacion*> it(&unidad->formaciones); !it.Terminado();
                 it.Siguiente()) {
                const CDefFormacion* formacion = it.DarElemento();
                EXPECT_EQ(formacion->armaCuerpoCuerpo, cerca) << formacion->identificador;
                EXPECT_EQ(formacion->armaDistancia, lejos) << formacion->identificador;
                EXPECT_STREQ(formacion->defensa, "NORMAL") << formacion->identificador;
                EXPECT_NE(unidad->BuscarDanyoEstado(formacion->defensa), nullptr) << unidad->tipo;
            }
        }
    }
    EXPECT_EQ(BuscarDefFormacion("DEFAULT")->armaCuerpoCuerpo, nullptr);
    EXPECT_STREQ(BuscarDefFormacion("DEFAULT")->defensa, "");
}

// A full troop of each type may take every formation its type lists: none holds fewer soldiers
// than the type fields, nor asks for more (wall formations take whatever stands on the wall).
TEST_F(DatosMuestraTest, CadaTipoCabeEnSusFormaciones) {
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        TDefUnidad* unidad = it.DarElemento();
        const int32_t soldados = unidad->maxUnidadesTropa;
        for (CIteradorLista<CDefFormacion*> f(&unidad->formaciones); !f.Terminado();
             f.Siguiente()) {
            const CDefFormacion* formacion = f.DarElemento();
            EXPECT_LE(soldados, formacion->maximoUnidades)
                << unidad->tipo << " " << formacion->identificador;
            if (!(formacion->flags & FLAG_MURALLA)) {
                EXPECT_GE(soldados, formacion->minimoUnidades)
                    << unidad->tipo << " " << formacion->identificador;
            }
        }
    }
}

// A troop on a wall lays its wall formation's rows across the walkway, one behind the other along
// it: the shipped forts' walkways are one cell wide, so at any size a row holds two soldiers at
// most and they stand within the cell. Wider rows stood off the walkway, over the wall's faces.
TEST_F(DatosMuestraTest, WallFormationsFitTheWalkway) {
    constexpr float kAnchoPaseo = 1.0f;
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        const CDefFormacion* formacion = unidad->DarFormacionMuralla();
        for (int32_t n = 1; formacion && n <= formacion->maximoUnidades; n++) {
            const int32_t porFila = std::min(formacion->EvaluarFuncion(n), n);
            EXPECT_LE(porFila, 2) << unidad->tipo << " " << formacion->identificador << ", " << n;
            EXPECT_LT(static_cast<float>(porFila - 1) * formacion->amplitudC, kAnchoPaseo)
                << unidad->tipo << " " << formacion->identificador << ", " << n;
        }
    }
}

// A machine's troop is large, and its masks must name one of the path planners' classes, or it
// can never be given a path.
TEST_F(DatosMuestraTest, CadaMaquinaTieneSuPlanificador) {
    for (const char* pueblo : kPueblos) {
        ASSERT_NE(BuscarDefUnidadPorIdentificador("MAQUINA", pueblo), nullptr) << pueblo;
    }
    // The siege machines, the ladders and the cart alike.
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* maquina = it.DarElemento();
        if (maquina->tipoEspecial != ESPECIAL_MAQUINA) {
            continue;
        }
        const TClaseMovimiento clase{
            maquina->flagsNoPasables | FLAG_MURALLA_IMPASABLE,
            (maquina->mascaraTerreno | kMascaraTerrenoTropa) & ~(1u << MURALLA), 1};
        bool hay = false;
        for (const TClaseMovimiento& planificador : kClasesPlanificadores) {
            hay = hay || (planificador.mascaraCasilla == clase.mascaraCasilla &&
                          planificador.mascaraTerreno == clase.mascaraTerreno &&
                          planificador.variante == clase.variante);
        }
        EXPECT_TRUE(hay) << maquina->tipo << std::hex << " " << clase.mascaraCasilla << " "
                         << clase.mascaraTerreno;
    }
}

TEST_F(DatosMuestraTest, LosExploradoresExploran) {
    int exploradores = 0;
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        if (std::string(unidad->identificador) == "EXPLORADOR") {
            exploradores++;
            EXPECT_TRUE(unidad->flags & FLAG_EXPLORADOR) << unidad->tipo;
        }
    }
    EXPECT_GT(exploradores, 0);
}

// A soldier walks 20 cells in 5 to 30 seconds of game time, a pace a player can follow, at each
// formation's walking speed and at each type's own (a soldier out of formation, a critter). The
// readers hold the speeds as distance per logic step.
TEST_F(DatosMuestraTest, SeCaminaAUnPasoQueSeSigue) {
    const auto segundos = [](float velocidad) {
        return 20.0f / velocidad * float(kDuracionTick) / 1000.0f;
    };
    for (int i = 0; i < DarNumeroFormaciones(); i++) {
        const CDefFormacion* formacion = (*DarFormaciones())[i];
        EXPECT_GT(formacion->velocidad, 0.0f) << formacion->identificador;
        const float s = segundos(formacion->velocidad);
        EXPECT_TRUE(s >= 5.0f && s <= 30.0f) << formacion->identificador << " " << s << " s";
    }
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        if (unidad->flags & FLAG_NO_ATAQUE && unidad->velocidad == 0.0f) {
            continue;  // the meadow grass stands still
        }
        const float s = segundos(unidad->velocidad);
        EXPECT_TRUE(s >= 5.0f && s <= 30.0f) << unidad->tipo << " " << s << " s";
    }
}

// A charge speeds a troop up to its formation's running speed, which the reader makes the walking
// speed when the file gives none: such a charge never gains a step. A ram's run only counts as
// running above twice the walking speed, so a ram crew's running speed must lie beyond it.
TEST_F(DatosMuestraTest, LasFormacionesQueCarganSabenCorrer) {
    const auto comprobar = [](const CDefFormacion* formacion, float factor) {
        EXPECT_GT(formacion->velocidadCorrer, factor * formacion->velocidad)
            << formacion->identificador;
    };
    int cargas = 0;
    for (int i = 0; i < DarNumeroFormaciones(); i++) {
        const CDefFormacion* formacion = (*DarFormaciones())[i];
        if (formacion->flags & FLAG_CARGAR) {
            cargas++;
            comprobar(formacion, 1.0f);
        }
    }
    int arietes = 0;
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        TDefUnidad* unidad = it.DarElemento();
        if (unidad->base != InternarNombre("ARIETE")) {
            continue;
        }
        for (CIteradorLista<CDefFormacion*> f(&unidad->formaciones); !f.Terminado();
             f.Siguiente()) {
            arietes++;
            comprobar(f.DarElemento(), 2.0f);
        }
    }
    EXPECT_GT(cargas, 0);
    EXPECT_GT(arietes, 0);
}

TEST_F(DatosMuestraTest, MunicionesYArmasResueltas) {
    for (CIteradorLista<CGrupoArmas*> it(DarListaGruposArmas()); !it.Terminado(); it.Siguiente()) {
        const CGrupoArmas* grupo = it.DarElemento();
        EXPECT_NE(BuscarDefUnidad(grupo->tipoUnidad), nullptr) << grupo->tipoUnidad;
        for (int i = 0; i < grupo->armas.DarNumElementos(); i++) {
            const TDefArma* arma = grupo->armas[i];
            if (arma->municion[0] != '\0') {
                EXPECT_NE(BuscarDefProyectil(arma->municion), nullptr) << arma->municion;
            }
            EXPECT_GE(arma->rangoMax, arma->rangoMin) << arma->unidad << "/" << arma->estado;
        }
    }
    for (int i = 0; i < DarNumeroFormaciones(); i++) {
        const CDefFormacion* formacion = (*DarFormaciones())[i];
        EXPECT_GT(formacion->EvaluarFuncion(16), 0) << formacion->identificador;
        if (formacion->numFilasMaquina > 0) {
            EXPECT_NE(formacion->armaCuerpoCuerpo, nullptr) << formacion->identificador;
            EXPECT_NE(formacion->armaDefensaMaquina, nullptr) << formacion->identificador;
        }
    }
}

TEST_F(DatosMuestraTest, AnimalesSinDuenyo) {
    for (const char* tipo : {"CIERVO", "LOBO", "PAJARO", "ALDEANO", "ARDILLA", "PECES",
                             "CIERVO_MIEDOSO", "GORRION"}) {
        const TDefUnidad* animal = BuscarDefUnidad(tipo);
        ASSERT_NE(animal, nullptr) << tipo;
        EXPECT_TRUE(animal->flags & FLAG_CRITTER) << tipo;
        EXPECT_EQ(animal->raza[0], '\0') << tipo;
    }
    EXPECT_EQ(BuscarDefUnidad("PAJARO")->flagsNoPasables, 0u);
    EXPECT_NE(BuscarDefArma("LOBO", "NORMAL"), nullptr);
}

// The grass the sample meadows name: each grass cell gets its life, the grass never attacks, and
// fire harms it far more than blades do.
TEST_F(DatosMuestraTest, HierbaDeLasPraderas) {
    TDefUnidad* pradera = BuscarDefUnidad("PRADERA");
    ASSERT_NE(pradera, nullptr);
    EXPECT_GT(pradera->vida, 0);
    EXPECT_EQ(pradera->flags & (FLAG_CRITTER | FLAG_NO_ATAQUE), FLAG_CRITTER | FLAG_NO_ATAQUE);
    EXPECT_EQ(pradera->raza[0], '\0');
    const TDanyoNombrado* normal = pradera->BuscarDanyoEstado("NORMAL");
    ASSERT_NE(normal, nullptr);
    EXPECT_GT(normal->danyo.incendio, normal->danyo.melee);
}

// The reader ends a "//" comment only at a carriage return: a file with bare LF line ends would
// lose everything after its first comment.
// A unit drawn as a standing figure is as tall as its model: a click on its chest falls in the box
// it is picked by, which reaches from its feet up to its *ALTO.
TEST_F(DatosMuestraTest, UnitsDrawnAsFiguresAreAsTallAsTheirModels) {
    int figuras = 0;
    for (auto* nodo = DarListaDefUnidades()->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TDefUnidad* unidad = nodo->elemento;
        const auto& modelos = modelos_muestra::Modelos();
        const auto modelo = std::find_if(modelos.begin(), modelos.end(), [&](const auto& m) {
            return unidad->motor == std::string(m.nombre);
        });
        if (modelo == modelos.end() || modelo->forma != modelos_muestra::EForma::Soldado) continue;
        EXPECT_NEAR(unidad->alto, modelos_muestra::kAltoFigura, 0.05f) << unidad->tipo;
        figuras++;
    }
    EXPECT_GT(figuras, 10) << "the peoples' foot soldiers and the villagers";
}

// A structure's blob shadow is given in half sizes: twice them covers no more than its cells, with
// a little spill past the model's edge.
TEST_F(DatosMuestraTest, StructureShadowsAreGivenInHalfSizes) {
    constexpr float kDerrame = 0.5f;
    for (auto* nodo = DarListaDefEstructuras()->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TDefEstructura* estructura = nodo->elemento;
        if (estructura->anchoSombra <= 0.0f) continue;
        EXPECT_LE(2.0f * estructura->anchoSombra,
                  float(estructura->casillas.DarColumnas()) + kDerrame)
            << estructura->nombre;
        EXPECT_LE(2.0f * estructura->altoSombra, float(estructura->casillas.DarFilas()) + kDerrame)
            << estructura->nombre;
    }
}

TEST(DatosMuestra, FicherosDeDefinicionesConCRLF) {
    const std::filesystem::path carpeta = std::filesystem::path(VARNHOLT_DATA) / "Def";
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(carpeta)) {
        if (!entrada.is_regular_file()) {
            continue;
        }
        std::ifstream fichero(entrada.path(), std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(fichero)),
                                std::istreambuf_iterator<char>());
        for (size_t i = 0; i < texto.size(); i++) {
            if (texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r')) {
                ADD_FAILURE() << entrada.path() << ": LF sin CR en el byte " << i;
                break;
            }
        }
    }
}

}  // namespace

namespace {

std::string LeerTodo(const std::filesystem::path& ruta) {
    std::ifstream fichero(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(fichero)),
                       std::istreambuf_iterator<char>());
}

// Every file cut short at many places, and with bytes changed here and there: the readers must
// finish, whatever they make of it, without a fault.
TEST_F(DefinicionesTest, FicherosCortadosOAlteradosNoRompenLosLectores) {
    const std::filesystem::path def = std::filesystem::path(VARNHOLT_DATA) / "Def";
    const char* const ficheros[] = {"DefVisuales.dat",    "DefRazas.dat",   "DefEstructuras.dat",
                                    "DefPueblos.dat",     "DefHabilidades.dat",
                                    "ConfigTerrenos.dat", "DefAgrupamientos.dat",
                                    "defTipoTropas.dat"};
    for (const char* nombre : ficheros) {
        const std::string texto = LeerTodo(def / nombre);
        ASSERT_FALSE(texto.empty()) << nombre;
        for (size_t corte = 0; corte < texto.size(); corte += 41) {
            std::string alterado = texto.substr(0, corte);
            if (corte % 3 == 0) {
                alterado = texto;
                alterado[corte] = "{}*-9x \r"[corte % 8];
            }
            const std::string ruta = Escribir("Cortado.dat", alterado);
            // Any status will do: only a fault would be wrong.
            static_cast<void>(CargarFicheroDefiniciones(ruta.c_str()));
            static_cast<void>(LeerFicheroAgrupamientos(ruta.c_str()));
            CTiposTropa tipos;
            static_cast<void>(LeerFicheroTiposTropa(&tipos, ruta.c_str()));
            LiberarAgrupamientos();
            LiberarDefiniciones();
            ReiniciarDefiniciones();
        }
    }
}

}  // namespace
