// The world block of a saved game over the sample mission in play: saving, loading into a fresh
// world and saving again gives the same bytes; ids, obstacles, the script and the weather come
// back as they were; and damaged saves fail the load without a crash or a leak.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "defs/DefArma.h"
#include "map/EnteCasilla.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "map/ZonaPradera.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Ente.h"
#include "world/GeneradorParticulas.h"
#include "world/ContextoSerializacion.h"
#include "world/ILluvia.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kTicksJuego = 300;
// Bytes of the archive's mark: its count byte, eight characters and the terminator.
const prueba::TBytesArchivo kMarca = {9, '0', '5', '0', '1', '2', '0', '0', '3', 0};
constexpr size_t kTamMarca = 10;
// The bit patterns of a quiet NaN and of plus infinity.
constexpr uint32_t kNaN = 0x7FC00000u;
constexpr uint32_t kInfinito = 0x7F800000u;

template <class... T>
prueba::TBytesArchivo Enteros(T... valores) {
    prueba::TBytesArchivo bytes;
    (prueba::Anyadir32(&bytes, static_cast<uint32_t>(valores)), ...);
    return bytes;
}

// Where the pattern first stands in the bytes; -1 when nowhere.
long Buscar(const prueba::TBytesArchivo& bytes, const prueba::TBytesArchivo& patron,
            size_t desde = 0) {
    auto it = std::search(bytes.begin() + static_cast<long>(desde), bytes.end(), patron.begin(),
                          patron.end());
    return it == bytes.end() ? -1 : static_cast<long>(it - bytes.begin());
}

void Poner32(prueba::TBytesArchivo* bytes, long posicion, uint32_t valor) {
    for (int i = 0; i < 4; i++) {
        (*bytes)[static_cast<size_t>(posicion) + i] = static_cast<uint8_t>(valor >> (8 * i));
    }
}

// The world's pass over the file in that direction with an archive of that format version.
int PasarMundoVersion(CMundo* mundo, bool escribir, const std::string& ruta, int32_t version) {
    CContextoSerializacion contexto;
    return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
        archivo->PonerVersion(version);
        return mundo->Serializar(archivo, &contexto);
    });
}

class CEnteNuevo : public CEnte {
public:
    int DarCodigoClase() const override { return 0; }
};

// The ids of the world's obstacle list in order.
std::vector<int32_t> IdsObstaculos(CMundo* mundo) {
    std::vector<int32_t> ids;
    for (auto* nodo = mundo->DarObstaculos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        ids.push_back(nodo->elemento->id);
    }
    return ids;
}

// The troop of that name in the civilization of that name; null when either is missing.
CTropa* BuscarTropaEn(CMundo* mundo, const char* civilizacion, const char* nombre) {
    CCivilizacion* civ = mundo->BuscarObjetoPorNombre(civilizacion);
    for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (std::string(nodo->elemento->DarNombre()) == nombre) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

class MundoGuardadoTest : public PruebaMisionMuestra {
protected:
    MundoGuardadoTest() : PruebaMisionMuestra("mundo_guardado") {}

    std::string Ruta(const char* nombre) const { return raiz.DarRaiz() + "/" + nombre; }

    // The sample mission stepped under orders: every side sees through its own map, the cohort
    // marches over the meadow, the archers are sent towards the ford, and a blinding zone stands
    // over the cohort.
    void Jugar() {
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
        CTropa* sagitarios = BuscarTropa("Romanos", "Sagitarios");
        ASSERT_NE(cohorte, nullptr);
        ASSERT_NE(sagitarios, nullptr);
        const TVector2D destino = cohorte->DarPosicion2D();
        (void)cohorte->Mover(CrearVector2D(destino.x + 12.0f, destino.z + 6.0f), 0, -1);
        const TVector2D otro = sagitarios->DarPosicion2D();
        (void)sagitarios->Mover(CrearVector2D(otro.x - 8.0f, otro.z + 10.0f), 0, -1);
        EXPECT_GT(mundo.AnyadirZonaCegadora(mundo.DarCivilizaciones()[0]->DarIndice(),
                                           cohorte->DarPosicion3D(), 4, 5000, 0, nullptr),
                  0);
        for (int i = 0; i < kTicksJuego; i++) {
            mundo.Actualizar();
        }
    }

    // An arrow of the first archer of the sagitarii, registered in the world but not yet shot.
    CProyectil* NuevaFlecha(uint32_t opciones) {
        CTropa* sagitarios = BuscarTropa("Romanos", "Sagitarios");
        CUnidad* arquero = sagitarios ? sagitarios->DarUnidad(0) : nullptr;
        if (!arquero) {
            return nullptr;
        }
        TDefArma arco{};
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 10.0f;
        std::strcpy(arco.municion, "FLECHA");
        auto* proyectil = new CProyectil;
        if (proyectil->Init(arquero, &arco, sagitarios->DarPosicion3D(), 0.0f, &mundo,
                            opciones) != 0) {
            delete proyectil;
            return nullptr;
        }
        return proyectil;
    }

    // A fresh world of the same settings loads the bytes; its result.
    int Cargar(CMundo* cargado, const prueba::TBytesArchivo& bytes) {
        cargado->PonerConfiguracion(&configuracion);
        cargado->PonerModoJuego(&modoCargado);
        prueba::Escribir(Ruta("carga.sav"), bytes);
        return CargarMundo(cargado, Ruta("carga.sav"));
    }

    CModoJuegoPrueba modoCargado;
};

TEST_F(MundoGuardadoTest, SavingALoadedWorldGivesTheSameBytes) {
    Jugar();
    const prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(a.empty());
    CMundo cargado;
    ASSERT_EQ(Cargar(&cargado, a), 0);
    const prueba::TBytesArchivo b = GuardarMundo(&cargado, Ruta("b.sav"));
    EXPECT_EQ(PrimeraDiferencia(a, b), -1);
    EXPECT_EQ(cargado.DarTicks(), mundo.DarTicks());
    EXPECT_EQ(cargado.DarZonasCegadoras().DarNumElementos(), 1);
    EXPECT_EQ(cargado.DarCritters().DarNumElementos(), mundo.DarCritters().DarNumElementos());
    EXPECT_NE(cargado.DarScript(), nullptr);
    EXPECT_NE(cargado.DarRegistroRutas(), nullptr);
    // Each map's owner is the loaded civilization of its index, which the save does not hold.
    const int civilizaciones = cargado.DarCivilizaciones().DarNumElementos();
    ASSERT_EQ(cargado.DarMapasVisibilidad().DarNumElementos(), civilizaciones);
    for (int i = 0; i < civilizaciones; i++) {
        EXPECT_EQ(cargado.DarMapaVisibilidad(i)->DarDuenyo(), cargado.DarCivilizaciones()[i]);
    }
    cargado.Cerrar();
}

// A meadow cell set on fire where no side sees it burns out still believed in: a game saved
// then loads with the cell burnt, and played on gives the bytes of the game never saved.
TEST_F(MundoGuardadoTest, AMeadowBurntWhereNobodySawItPlaysOnAfterALoadAsTheUnbrokenGame) {
    constexpr int kTicksHastaQuemarse = 400;
    constexpr int kTicksTrasGuardar = 100;
    mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
    mundo.Actualizar();
    ASSERT_GT(mundo.DarPraderas().DarNumElementos(), 0);
    CZonaPradera* zona = mundo.DarPraderas()[0];
    int x = zona->DarOrigenX();
    int z = zona->DarOrigenZ();
    for (int i = 0; i < zona->DarFilas() * zona->DarColumnas(); i++) {
        x = zona->DarOrigenX() + i % zona->DarColumnas();
        z = zona->DarOrigenZ() + i / zona->DarColumnas();
        if (zona->DarCelda(x, z) == kCeldaPraderaIntacta) {
            break;
        }
    }
    ASSERT_EQ(zona->DarCelda(x, z), kCeldaPraderaIntacta);
    CEnteCasilla* fuego = zona->DarEnteCasilla(x, z, 1);
    ASSERT_NE(fuego, nullptr);
    fuego->AnyadirFuego(kFuegoMaximo);
    fuego->Encender();
    const int limite = mundo.DarTicks() + kTicksHastaQuemarse;
    while (mundo.DarMapa().DarTerreno(x, z) == PRADERA && mundo.DarTicks() < limite) {
        mundo.Actualizar();
    }
    ASSERT_EQ(mundo.DarMapa().DarTerreno(x, z), NORMAL) << "the grass burnt out";
    ASSERT_EQ(zona->DarCelda(x, z), kCeldaPraderaIntacta) << "and nobody saw it";

    const prueba::TBytesArchivo guardada = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(guardada.empty());
    // The same save in the form before the standing grass, which has only the beliefs.
    constexpr int32_t kVersionVieja = kVersionPraderaEnPie - 1;
    ASSERT_EQ(PasarMundoVersion(&mundo, true, Ruta("vieja.sav"), kVersionVieja), 0);
    const uint32_t semilla = DarSemillaAleatorio();
    const int hasta = mundo.DarTicks() + kTicksTrasGuardar;
    while (mundo.DarTicks() < hasta) {
        mundo.Actualizar();
    }
    const prueba::TBytesArchivo seguida = GuardarMundo(&mundo, Ruta("b.sav"));

    CMundo cargado;
    ASSERT_EQ(Cargar(&cargado, guardada), 0);
    EXPECT_EQ(cargado.DarMapa().DarTerreno(x, z), NORMAL);
    PonerSemillaAleatorio(semilla);
    while (cargado.DarTicks() < hasta) {
        cargado.Actualizar();
    }
    EXPECT_EQ(PrimeraDiferencia(GuardarMundo(&cargado, Ruta("c.sav")), seguida), -1);
    cargado.Cerrar();

    // It still loads, with the cell back to grass as such saves always brought it.
    CMundo viejo;
    viejo.PonerConfiguracion(&configuracion);
    viejo.PonerModoJuego(&modoCargado);
    EXPECT_EQ(PasarMundoVersion(&viejo, false, Ruta("vieja.sav"), kVersionVieja), 0);
    EXPECT_EQ(viejo.DarMapa().DarTerreno(x, z), PRADERA);
    viejo.Cerrar();
}

// A game saved as the mission starts loads onto the very ground it started on: the meadow cells,
// whose file the save does not name, raise their neighbours' second words and keep the ground
// around them unbuildable as they did when the mission was read.
TEST_F(MundoGuardadoTest, AGameSavedAtTheStartLoadsTheMapItStartedWith) {
    CMundo cargado;
    ASSERT_EQ(Cargar(&cargado, GuardarMundo(&mundo, Ruta("a.sav"))), 0);
    const CMapaLogico& inicial = mundo.DarMapa();
    const CMapaLogico& leido = cargado.DarMapa();
    ASSERT_EQ(leido.DarAncho(), inicial.DarAncho());
    ASSERT_EQ(leido.DarAlto(), inicial.DarAlto());
    int distintas = 0;
    for (int y = 0; y < inicial.DarAlto(); y++) {
        for (int x = 0; x < inicial.DarAncho(); x++) {
            for (int palabra = 0; palabra < 2; palabra++) {
                const uint32_t esperada = inicial.DarCasilla(x, y).palabra[palabra];
                const uint32_t obtenida = leido.DarCasilla(x, y).palabra[palabra];
                if (esperada != obtenida && ++distintas <= 3) {
                    ADD_FAILURE() << "cell (" << x << ", " << y << ") word " << palabra << ": "
                                  << std::hex << obtenida << " instead of " << esperada;
                }
            }
        }
    }
    EXPECT_EQ(distintas, 0);
    cargado.Cerrar();
}

// A resting projectile stays on the flying list too: both lists name it, and it loads as one
// object that both lists name again.
TEST_F(MundoGuardadoTest, ARestingProjectileLoadsAsOneObjectInBothLists) {
    auto disparar = [&](uint32_t opciones, float distancia) {
        CProyectil* proyectil = NuevaFlecha(opciones);
        EXPECT_NE(proyectil, nullptr);
        if (!proyectil) {
            return -1;
        }
        const TVector3 inicio = proyectil->DarPosicion();
        proyectil->PonerPuntoObjetivo(CrearVector3(inicio.x + distancia, inicio.y, inicio.z));
        proyectil->Soltar();
        mundo.AnyadirProyectil(proyectil);
        return proyectil->DarId();
    };
    // Kept in the scenery where it falls.
    const int32_t quieto = disparar(0x401, 4.0f);
    for (int i = 0; i < 60 && !mundo.DarProyectilesReposo().Buscar(quieto); i++) {
        mundo.Actualizar();
    }
    ASSERT_NE(mundo.DarProyectilesReposo().Buscar(quieto), nullptr);
    ASSERT_NE(mundo.DarProyectilesVolando().Buscar(quieto), nullptr);
    // Just shot: on its way at the save.
    const int32_t volando = disparar(0x201, 9.0f);
    ASSERT_NE(mundo.DarIndiceProyectiles().Buscar(volando), nullptr);

    const prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(a.empty());
    CMundo cargado;
    ASSERT_EQ(Cargar(&cargado, a), 0);
    EXPECT_EQ(cargado.DarIndiceProyectiles().DarNumElementos(), 2);
    EXPECT_NE(cargado.DarProyectilesVolando().Buscar(quieto), nullptr);
    EXPECT_NE(cargado.DarProyectilesVolando().Buscar(volando), nullptr);
    EXPECT_NE(cargado.DarProyectilesReposo().Buscar(quieto), nullptr);
    EXPECT_EQ(cargado.DarProyectilesReposo().DarNumElementos(), 1);
    EXPECT_EQ(PrimeraDiferencia(GuardarMundo(&cargado, Ruta("b.sav")), a), -1);
    cargado.Cerrar();
}

TEST_F(MundoGuardadoTest, TheObstacleListComesBackInItsSavedOrder) {
    // The list is turned round, so that it no longer follows the order the table was filled in.
    std::vector<int32_t> ids = IdsObstaculos(&mundo);
    ASSERT_GE(ids.size(), 2u);
    std::vector<CObstaculo*> obstaculos;
    for (int32_t id : ids) {
        obstaculos.push_back(mundo.BuscarObstaculo(id));
    }
    mundo.DarObstaculos().Init();
    for (auto it = obstaculos.rbegin(); it != obstaculos.rend(); ++it) {
        ASSERT_TRUE(mundo.DarObstaculos().Anyadir(*it));
    }
    std::reverse(ids.begin(), ids.end());
    CMundo cargado;
    ASSERT_EQ(Cargar(&cargado, GuardarMundo(&mundo, Ruta("a.sav"))), 0);
    EXPECT_EQ(IdsObstaculos(&cargado), ids);
    cargado.Cerrar();
}

TEST_F(MundoGuardadoTest, NewIdsContinueFromTheSavedCounterPastTheLoadedEntities) {
    prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    const int32_t siguiente = mundo.DarTablaEntes().DarSiguienteId();
    const int32_t idCohorte = BuscarTropa("Romanos", "PrimeraCohorte")->DarHandle();
    // The counter follows the first mark, the loading total and the second mark.
    const long posicion = static_cast<long>(kTamMarca + 4 + kTamMarca);
    ASSERT_EQ(std::vector<uint8_t>(a.begin() + posicion, a.begin() + posicion + 4),
              Enteros(siguiente));
    struct Caso {
        const char* nombre;
        int32_t contador;
    };
    // A counter saved below a loaded troop's id goes past that id.
    const Caso casos[] = {{"the saved counter", siguiente}, {"a loaded troop's id", idCohorte}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Poner32(&a, posicion, static_cast<uint32_t>(caso.contador));
        CMundo cargado;
        ASSERT_EQ(Cargar(&cargado, a), 0);
        CEnte* cohorte = cargado.DarTablaEntes().BuscarHandle(idCohorte);
        ASSERT_NE(cohorte, nullptr);
        CEnteNuevo nuevo;
        const int32_t id = cargado.RegistrarEnte(&nuevo, true, -1);
        EXPECT_GE(id, caso.contador);
        EXPECT_NE(id, idCohorte);
        EXPECT_EQ(cargado.DarTablaEntes().BuscarHandle(idCohorte), cohorte);
        cargado.DarTablaEntes().Quitar(id);
        cargado.Cerrar();
    }
}

// A shot that came and went before the save leaves its id behind: the next shot after the load
// takes the id it takes in the game never saved, and a counter saved below a loaded shot's id
// goes past that id.
TEST_F(MundoGuardadoTest, NewProjectileIdsContinueFromTheSavedCounter) {
    DestruirProyectil(NuevaFlecha(0x201));
    CProyectil* enVuelo = NuevaFlecha(0x201);
    ASSERT_NE(enVuelo, nullptr);
    enVuelo->Soltar();
    mundo.AnyadirProyectil(enVuelo);
    DestruirProyectil(NuevaFlecha(0x201));
    const int32_t siguiente = mundo.DarIndiceProyectiles().DarSiguienteId();
    ASSERT_EQ(siguiente, 3);
    prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    // The counter follows the tick count, before a mark.
    prueba::TBytesArchivo campos = Enteros(mundo.DarTicks(), siguiente);
    campos.insert(campos.end(), kMarca.begin(), kMarca.end());
    const long posicion = Buscar(a, campos) + 4;
    ASSERT_GE(posicion, 4);
    struct Caso {
        const char* nombre;
        int32_t contador;
        int32_t esperado;
    };
    const Caso casos[] = {{"the saved counter", siguiente, siguiente},
                          {"a counter below the shot in flight", 0, enVuelo->DarId() + 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Poner32(&a, posicion, static_cast<uint32_t>(caso.contador));
        CMundo cargado;
        ASSERT_EQ(Cargar(&cargado, a), 0);
        EXPECT_EQ(cargado.DarIndiceProyectiles().DarSiguienteId(), caso.esperado);
        cargado.Cerrar();
    }
}

// Each case damages a real save; the load fails, and closing the world frees what it built.
TEST_F(MundoGuardadoTest, DamagedSavesFailTheLoad) {
    Jugar();
    const prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(a.empty());
    using TParche = void (*)(prueba::TBytesArchivo*, CMundo*);
    struct Caso {
        const char* nombre;
        TParche parche;
    };
    const Caso casos[] = {
        {"a visibility-map index of 40",
         [](prueba::TBytesArchivo* bytes, CMundo* mundo) {
             const CMapaVisibilidad* mapa = mundo->DarMapasVisibilidad()[0];
             prueba::TBytesArchivo cabecera = {1};
             const auto valores = Enteros(mapa->DarFase(), mapa->DarFilasPorFase(), 0);
             cabecera.insert(cabecera.end(), valores.begin(), valores.end());
             cabecera.insert(cabecera.end(), kMarca.begin(), kMarca.end());
             const long posicion = Buscar(*bytes, cabecera);
             ASSERT_GE(posicion, 0);
             Poner32(bytes, posicion + 9, 40);
         }},
        {"more than 32 civilizations",
         [](prueba::TBytesArchivo* bytes, CMundo* mundo) {
             const char* nombre = mundo->DarCivilizaciones()[0]->DarNombre();
             prueba::TBytesArchivo inicio = Enteros(mundo->DarCivilizaciones().DarNumElementos());
             inicio.push_back(1);
             inicio.push_back(static_cast<uint8_t>(std::strlen(nombre) + 1));
             inicio.insert(inicio.end(), nombre, nombre + std::strlen(nombre) + 1);
             const long posicion = Buscar(*bytes, inicio);
             ASSERT_GE(posicion, 0);
             Poner32(bytes, posicion, 33);
         }},
        {"an obstacle id the table lacks",
         [](prueba::TBytesArchivo* bytes, CMundo* mundo) {
             const std::vector<int32_t> ids = IdsObstaculos(mundo);
             prueba::TBytesArchivo lista = Enteros(static_cast<int32_t>(ids.size()));
             for (int32_t id : ids) {
                 prueba::Anyadir32(&lista, static_cast<uint32_t>(id));
             }
             const long posicion = Buscar(*bytes, lista);
             ASSERT_GE(posicion, 0);
             Poner32(bytes, posicion + 4, 9999);
         }},
        {"a particle generator of kind 2",
         [](prueba::TBytesArchivo* bytes, CMundo* mundo) {
             ASSERT_GT(mundo->DarGeneradores().DarNumElementos(), 0);
             const TGeneradorParticulas& generador = mundo->DarGeneradores()[0];
             prueba::TBytesArchivo registro(16);
             std::memcpy(registro.data(), &generador.posicion, 12);
             std::memcpy(registro.data() + 12, &generador.escala, 4);
             const auto resto = Enteros(generador.tipo, generador.valor);
             registro.insert(registro.end(), resto.begin(), resto.end());
             const long posicion = Buscar(*bytes, registro);
             ASSERT_GE(posicion, 0);
             Poner32(bytes, posicion + 16, 2);
         }},
        {"a troop standing nowhere",
         [](prueba::TBytesArchivo* bytes, CMundo* mundo) {
             // The entity's block: its place, its heading and its type.
             const CEnte* cohorte = BuscarTropaEn(mundo, "Romanos", "PrimeraCohorte");
             ASSERT_NE(cohorte, nullptr);
             prueba::TBytesArchivo ente(16);
             std::memcpy(ente.data(), &cohorte->DarPosicion3D(), 12);
             const float angulo = cohorte->DarAngulo();
             std::memcpy(ente.data() + 12, &angulo, 4);
             prueba::Anyadir32(&ente, TIPO_TROPA);
             const long posicion = Buscar(*bytes, ente);
             ASSERT_GE(posicion, 0);
             Poner32(bytes, posicion, kNaN);
         }},
        {"a march towards infinity",
         [](prueba::TBytesArchivo* bytes, CMundo* mundo) {
             // The movement's destination follows its terrain mask.
             const CTropa* cohorte = BuscarTropaEn(mundo, "Romanos", "PrimeraCohorte");
             ASSERT_NE(cohorte, nullptr);
             const CMovimientoTropa* movimiento = cohorte->DarMovimiento();
             prueba::TBytesArchivo campos = Enteros(movimiento->DarMascaraTerrenos());
             campos.resize(12);
             std::memcpy(campos.data() + 4, &movimiento->DarDestino()->x, 4);
             std::memcpy(campos.data() + 8, &movimiento->DarDestino()->z, 4);
             const long posicion = Buscar(*bytes, campos);
             ASSERT_GE(posicion, 0);
             Poner32(bytes, posicion + 8, kInfinito);
         }},
        {"a negative projectile counter",
         [](prueba::TBytesArchivo* bytes, CMundo* mundo) {
             prueba::TBytesArchivo campos =
                 Enteros(mundo->DarTicks(), mundo->DarIndiceProyectiles().DarSiguienteId());
             campos.insert(campos.end(), kMarca.begin(), kMarca.end());
             const long posicion = Buscar(*bytes, campos);
             ASSERT_GE(posicion, 0);
             Poner32(bytes, posicion + 4, static_cast<uint32_t>(-1));
         }},
        {"an absolute scenario name",
         [](prueba::TBytesArchivo* bytes, CMundo*) {
             const long posicion = Buscar(*bytes, {'M', 'a', 'p', 'a', 's', '\\'});
             ASSERT_GE(posicion, 0);
             (*bytes)[static_cast<size_t>(posicion)] = '/';
         }},
        {"a scenario name climbing out of the data root",
         [](prueba::TBytesArchivo* bytes, CMundo*) {
             const long posicion = Buscar(*bytes, {'M', 'a', 'p', 'a', 's', '\\'});
             ASSERT_GE(posicion, 0);
             const char subida[] = "..\\..\\";
             std::memcpy(bytes->data() + posicion, subida, 6);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::TBytesArchivo danyado = a;
        caso.parche(&danyado, &mundo);
        ASSERT_NE(danyado, a);
        CMundo cargado;
        EXPECT_EQ(Cargar(&cargado, danyado), 1);
        cargado.Cerrar();
    }
}

// Cut at the world's own marks and at even steps through the block (troops, soldiers and
// structures between them).
TEST_F(MundoGuardadoTest, ASaveCutShortFailsTheLoad) {
    Jugar();
    const prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(a.empty());
    // Items 1, 3, 9 and 11 are marks at the start; item 36 opens and closes with one.
    std::vector<long> marcas;
    for (long posicion = Buscar(a, kMarca); posicion >= 0;
         posicion = Buscar(a, kMarca, static_cast<size_t>(posicion) + 1)) {
        marcas.push_back(posicion);
    }
    ASSERT_GE(marcas.size(), 6u);
    std::vector<size_t> cortes = {1, kTamMarca, kTamMarca + 4, 2 * kTamMarca + 4,
                                  2 * kTamMarca + 8};
    for (size_t i = 0; i < 4; i++) {
        cortes.push_back(static_cast<size_t>(marcas[i]));
        cortes.push_back(static_cast<size_t>(marcas[i]) + kTamMarca);
    }
    for (size_t i = marcas.size() - 2; i < marcas.size(); i++) {
        cortes.push_back(static_cast<size_t>(marcas[i]));
        cortes.push_back(static_cast<size_t>(marcas[i]) + kTamMarca);
    }
    constexpr size_t kPasos = 32;
    for (size_t i = 1; i < kPasos; i++) {
        cortes.push_back(a.size() * i / kPasos);
    }
    cortes.push_back(a.size() - 4);
    cortes.push_back(a.size() - 1);
    std::sort(cortes.begin(), cortes.end());
    cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
    for (size_t corte : cortes) {
        SCOPED_TRACE(corte);
        ASSERT_LT(corte, a.size());
        CMundo cargado;
        EXPECT_EQ(Cargar(&cargado, prueba::TBytesArchivo(a.begin(), a.begin() + corte)), 1);
        cargado.Cerrar();
    }
}

// A mission file of the test's own over the sample's scenario, in a data root of its own.
class MisionPropiaGuardadoTest : public ::testing::Test {
protected:
    // The mission's blocks inside its braces, one per line.
    void Escribir(const std::vector<std::string>& lineas) {
        const std::filesystem::path ruta =
            std::filesystem::path(raiz.DarRaiz()) / "Misiones" / "Prueba" / "Propia.MSS";
        std::filesystem::create_directories(ruta.parent_path());
        std::ofstream fichero(ruta, std::ios::binary);
        fichero << "{\r\n";
        for (const std::string& linea : lineas) {
            fichero << "\t" << linea << "\r\n";
        }
        fichero << "}\r\n";
    }
    int CargarMision(CMundo* unMundo) {
        unMundo->PonerConfiguracion(&configuracion);
        return unMundo->CargarMision("Misiones\\Prueba\\Propia.MSS", &modo);
    }
    std::string Ruta(const char* nombre) const { return raiz.DarRaiz() + "/" + nombre; }
    int Cargar(CMundo* cargado, const prueba::TBytesArchivo& bytes) {
        cargado->PonerConfiguracion(&configuracion);
        prueba::Escribir(Ruta("carga.sav"), bytes);
        return CargarMundo(cargado, Ruta("carga.sav"));
    }

    CRaizMisionMuestra raiz{"mision_propia"};
    CDefinicionesMuestra definiciones;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
};

// The route bank follows item 12; before it stand the marks, the counters, the scenario names
// and the CPU attitudes (none here).
size_t PosicionBancoRutas(CMundo* mundo) {
    constexpr TFicheroEscenario kNombres[] = {
        ESCENARIO_VISUAL, ESCENARIO_LOGICO,   ESCENARIO_OBJETOS,   ESCENARIO_AGUA,
        ESCENARIO_OLAS,   ESCENARIO_NIEBLA,   ESCENARIO_MINIMAPA,  ESCENARIO_MINIMAPA_2,
        ESCENARIO_SCRIPT, ESCENARIO_DATOS_IA, ESCENARIO_ZONAS_ACC, ESCENARIO_MURALLAS,
        ESCENARIO_ESQUIVABLES,
    };
    size_t posicion = kTamMarca + 4 + kTamMarca + 4;
    for (TFicheroEscenario fichero : kNombres) {
        posicion += std::strlen(mundo->DarFicheroEscenario(fichero)) + 2;
    }
    return posicion + 4 + 4 + 4 + kTamMarca + 1 + kTamMarca + 4;
}

TEST_F(MisionPropiaGuardadoTest, AWorldWithoutScriptMeadowsOrRouteBankComesBackWithoutThem) {
    Escribir({"*ESCENARIO { *LOGICO \"Mapas\\Romanos01\\Romanos01.log\" "
              "*CONFIG_TERRENO TEMPLADO }"});
    ASSERT_EQ(CargarMision(&mundo), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    const prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(a.empty());
    // The mission load makes an empty route bank: its presence, its spare value and no routes.
    const size_t banco = PosicionBancoRutas(&mundo);
    ASSERT_EQ(prueba::TBytesArchivo(a.begin() + banco, a.begin() + banco + 9),
              prueba::TBytesArchivo({1, 0, 0, 0, 0, 0, 0, 0, 0}));
    prueba::TBytesArchivo sinBanco(a.begin(), a.begin() + banco);
    sinBanco.push_back(0);
    sinBanco.insert(sinBanco.end(), a.begin() + banco + 9, a.end());
    // The script is the byte before the weather item (two marks, two bytes) and the zones'
    // count.
    ASSERT_EQ(sinBanco[sinBanco.size() - 4 - (2 * kTamMarca + 2) - 1], 0);

    CMundo cargado;
    ASSERT_EQ(Cargar(&cargado, sinBanco), 0);
    EXPECT_EQ(cargado.DarRegistroRutas(), nullptr);
    EXPECT_EQ(cargado.DarScript(), nullptr);
    EXPECT_EQ(cargado.DarPraderas().DarNumElementos(), 0);
    EXPECT_EQ(PrimeraDiferencia(GuardarMundo(&cargado, Ruta("b.sav")), sinBanco), -1);
    cargado.Cerrar();
    mundo.Cerrar();
}

// A weather object that hands out and records its saved state.
class CLluviaGuardada : public ILluvia {
public:
    float DarIntensidad() const override { return 0.0f; }
    int32_t DarTipo() const override { return 0; }
    bool TomarTrueno() override { return false; }
    void DarEstado(uint8_t (&copia)[kTamEstadoLluvia]) const override {
        std::memcpy(copia, estado, kTamEstadoLluvia);
    }
    bool PonerEstado(const uint8_t (&nuevo)[kTamEstadoLluvia]) override {
        std::memcpy(puesto, nuevo, kTamEstadoLluvia);
        veces++;
        return aceptar;
    }

    uint8_t estado[kTamEstadoLluvia] = {};
    uint8_t puesto[kTamEstadoLluvia] = {};
    int veces = 0;
    bool aceptar = true;
};

// A scenery whose weather starts and is made as the world asks; the object exists once made.
class CEscenarioConLluvia : public CEscenarioVisualPrueba {
public:
    struct TInicio {
        int32_t modo;
        int32_t primerPeriodo;
        float intensidad;
    };
    void IniciarLluvia(int32_t modo, const int32_t (&periodos)[4], float intensidad) override {
        inicios.push_back({modo, periodos[0], intensidad});
    }
    void CrearLluvia(int32_t modo, const int32_t (&)[4], float) override {
        creaciones.push_back(modo);
        lluvia = &objeto;
    }

    std::vector<TInicio> inicios;
    std::vector<int32_t> creaciones;
    CLluviaGuardada objeto;
};

TEST_F(MisionPropiaGuardadoTest, TheWeatherRestartsFromTheTerrainAndTakesItsSavedState) {
    Escribir({"*ESCENARIO { *LOGICO \"Mapas\\Romanos01\\Romanos01.log\" "
              "*CONFIG_TERRENO NEVADO }",
              "*EFECTO_ATMOSFERICO"});
    CEscenarioConLluvia escenario;
    mundo.PonerEscenarioVisual(&escenario);
    ASSERT_EQ(CargarMision(&mundo), 0);
    // Snow is rain kind 1: state 2, started in mode 1 with the configuration's periods.
    EXPECT_EQ(mundo.DarEstadoLluvia(), 2);
    ASSERT_EQ(escenario.inicios.size(), 1u);
    EXPECT_EQ(escenario.inicios[0].modo, 1);
    EXPECT_EQ(escenario.inicios[0].primerPeriodo, 1800);
    EXPECT_EQ(escenario.inicios[0].intensidad, 0.0f);

    struct Caso {
        const char* nombre;
        bool conObjeto;
    };
    for (const Caso caso : {Caso{"without a weather object", false}, Caso{"with one", true}}) {
        SCOPED_TRACE(caso.nombre);
        escenario.lluvia = caso.conObjeto ? &escenario.objeto : nullptr;
        for (int i = 0; i < kTamEstadoLluvia; i++) {
            escenario.objeto.estado[i] = static_cast<uint8_t>(0x10 + i);
        }
        const prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
        ASSERT_FALSE(a.empty());
        CEscenarioConLluvia otro;
        CMundo cargado;
        cargado.PonerEscenarioVisual(&otro);
        ASSERT_EQ(Cargar(&cargado, a), 0);
        EXPECT_EQ(cargado.DarEstadoLluvia(), 2);
        if (!caso.conObjeto) {
            EXPECT_TRUE(otro.inicios.empty());
            EXPECT_TRUE(otro.creaciones.empty());
            EXPECT_EQ(otro.objeto.veces, 0);
        } else {
            ASSERT_EQ(otro.inicios.size(), 1u);
            EXPECT_EQ(otro.inicios[0].modo, 1);
            EXPECT_EQ(otro.creaciones, std::vector<int32_t>({1}));
            ASSERT_EQ(otro.objeto.veces, 1);
            EXPECT_EQ(otro.objeto.puesto[0], 0x11);
            EXPECT_EQ(std::memcmp(otro.objeto.puesto + 1, escenario.objeto.estado + 1,
                                  kTamEstadoLluvia - 1),
                      0);
        }
        cargado.Cerrar();
    }
    mundo.Cerrar();
}

TEST_F(MisionPropiaGuardadoTest, AWeatherStateTheWeatherRefusesFailsTheLoad) {
    Escribir({"*ESCENARIO { *LOGICO \"Mapas\\Romanos01\\Romanos01.log\" "
              "*CONFIG_TERRENO NEVADO }",
              "*EFECTO_ATMOSFERICO"});
    CEscenarioConLluvia escenario;
    mundo.PonerEscenarioVisual(&escenario);
    ASSERT_EQ(CargarMision(&mundo), 0);
    escenario.lluvia = &escenario.objeto;
    const prueba::TBytesArchivo a = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(a.empty());
    CEscenarioConLluvia otro;
    otro.objeto.aceptar = false;
    CMundo cargado;
    cargado.PonerEscenarioVisual(&otro);
    EXPECT_NE(Cargar(&cargado, a), 0);
    EXPECT_EQ(otro.objeto.veces, 1);
}

}  // namespace
