// A troop's saved block over the sample mission: troops in many states come back byte for byte,
// alone and through their civilization's block; a loaded troop has what the block does not hold
// rebuilt; the optional members and the troop's own marks have their saved form; damaged blocks
// fail the load without a crash and leave nothing behind.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/ExploracionTropa.h"
#include "defs/DefUnidad.h"
#include "movement/FilaFormacion.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorTropa.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/ReceptorTropa.h"
#include "troops/Ruta.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"

namespace {

using prueba::TBytesArchivo;

class CReceptorNulo : public CReceptorTropa {
public:
    void TropasDerivadas(int32_t, int32_t, const int32_t*) override {}
    void TropaDerivada(int32_t, int32_t) override {}
};

// Ticks the orders run before a save: the marches are under way and the hawk is out.
constexpr int kTicksOrdenes = 40;

class GuardadoTropaTest : public PruebaMisionMuestra {
protected:
    GuardadoTropaTest() : PruebaMisionMuestra("guardado_tropa") {}
    void SetUp() override {
        // The sample scout explores by itself here, so that a troop with a perception is saved.
        TDefUnidad* explorador = BuscarDefUnidad("EXPLORADOR_ROMANO");
        ASSERT_NE(explorador, nullptr);
        explorador->flags |= FLAG_EXPLORADOR;
        PruebaMisionMuestra::SetUp();
        // Each side sees through a map of its own, as in a game with a player.
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        mundo.ReiniciarVisibilidad(true, false);
    }
    void TearDown() override {
        std::remove(ruta.c_str());
        PruebaMisionMuestra::TearDown();
    }

    CCivilizacion* Civilizacion(const char* nombre) {
        return mundo.BuscarObjetoPorNombre(nombre);
    }
    void Avanzar(int ticks) {
        for (int i = 0; i < ticks; i++) {
            mundo.Actualizar();
        }
    }

    // Any object's block over the save file, with the world and the civilization in the context
    // and the troop as the troop being handled.
    template <class T>
    int Pasar(T* objeto, bool escribir, CCivilizacion* civ, CTropa* tropa = nullptr) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            contexto.PonerCivilizacion(civ);
            if (tropa) {
                contexto.PonerTropa(tropa);
                contexto.PonerDuenyoEsTropa(1);
            }
            return objeto->Serializar(archivo, &contexto);
        });
    }
    template <class T>
    TBytesArchivo Guardar(T* objeto, CCivilizacion* civ, CTropa* tropa = nullptr) {
        EXPECT_EQ(Pasar(objeto, true, civ, tropa), 0);
        return prueba::Leer(ruta);
    }
    TBytesArchivo GuardarTropa(CTropa* tropa) {
        return Guardar(tropa, tropa->DarCivilizacion(), tropa);
    }
    // The bytes loaded into a troop made by the constructor alone (after what the test does to
    // it first); the load's result.
    int CargarTropa(const TBytesArchivo& bytes, CTropa* tropa, CCivilizacion* civ) {
        prueba::Escribir(ruta, bytes);
        return Pasar(tropa, false, civ);
    }
    // The troop goes from the world so that its ids are free, and its saved block comes back
    // into a new troop.
    std::unique_ptr<CTropa> Recargar(CTropa* tropa, const TBytesArchivo& bytes) {
        CCivilizacion* civ = tropa->DarCivilizacion();
        mundo.DestruirTropa(tropa);
        auto leida = std::make_unique<CTropa>();
        EXPECT_EQ(CargarTropa(bytes, leida.get(), civ), 0);
        return leida;
    }

    // Where the member's own saved block lies inside the troop's block; npos when it does not.
    template <class T>
    size_t SitioDe(const TBytesArchivo& tropa, T* miembro, CTropa* duenya) {
        const TBytesArchivo propio = Guardar(miembro, duenya->DarCivilizacion(), duenya);
        const auto sitio = std::search(tropa.begin(), tropa.end(), propio.begin(), propio.end());
        return sitio == tropa.end() ? std::string::npos : size_t(sitio - tropa.begin());
    }
    // Where the corner count lies: it comes right before the four corners.
    static size_t SitioEsquinas(const TBytesArchivo& bytes, const CTropa* tropa) {
        TBytesArchivo patron;
        prueba::Anyadir32(&patron, 4);
        for (int i = 0; i < 8; i++) {
            uint32_t palabra = 0;
            std::memcpy(&palabra, &tropa->DarEsquinas()[i], 4);
            prueba::Anyadir32(&patron, palabra);
        }
        const auto sitio = std::search(bytes.begin(), bytes.end(), patron.begin(), patron.end());
        return sitio == bytes.end() ? std::string::npos : size_t(sitio - bytes.begin());
    }
    static uint32_t Leer32(const TBytesArchivo& bytes, size_t sitio) {
        uint32_t valor = 0;
        for (int i = 0; i < 4; i++) {
            valor |= uint32_t(bytes.at(sitio + i)) << (8 * i);
        }
        return valor;
    }
    static TBytesArchivo Con32(TBytesArchivo bytes, size_t sitio, uint32_t valor) {
        for (int i = 0; i < 4; i++) {
            bytes.at(sitio + i) = uint8_t(valor >> (8 * i));
        }
        return bytes;
    }

    // The first troop of any civilization that stands in a script zone; null when none does.
    CTropa* TropaEnZona() {
        for (int c = 0; c < mundo.DarCivilizaciones().DarNumElementos(); c++) {
            CCivilizacion* civ = mundo.DarCivilizaciones()[c];
            for (auto* nodo = civ->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
                if (nodo->elemento->DarZonas().DarNumElementos() > 0) {
                    return nodo->elemento;
                }
            }
        }
        return nullptr;
    }

    // The sample mission's troops put into many states: marching rows, a queued move, a fire
    // arrow effect, a split whose new troop patrols, a route, a released hawk and a centurion's
    // training queue.
    void PonerEstados() {
        CTropa* sagitarios = BuscarTropa("Romanos", "Sagitarios");
        CTropa* explorador = BuscarTropa("Romanos", "Explorador");
        CTropa* centurion = BuscarTropa("Romanos", "Centurion");
        CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
        CTropa* vigias = BuscarTropa("Barbaros", "Vigias");
        ASSERT_TRUE(sagitarios && explorador && centurion && cohorte && vigias);
        ASSERT_TRUE(cohorte->Mover(CrearVector2D(10.0f, 30.0f), 0, -1));
        CTropa* parte = sagitarios->Dividir(3, true, true, false, true);
        ASSERT_NE(parte, nullptr);
        ASSERT_TRUE(parte->Patrullar(CrearVector2D(6.0f, 22.0f), -1, 0));
        sagitarios->ActivarHabilidadPorNombre("DISPARO_FUEGO", nullptr);
        ASSERT_TRUE(sagitarios->Mover(CrearVector2D(16.0f, 20.0f), 0, -1));
        ASSERT_EQ(vigias->DarCerebro()->SeguirRutaPorNombre("RondaVado", 1, -1.0f, nullptr,
                                                            nullptr, nullptr),
                  0);
        ASSERT_TRUE(explorador->OrdenUsarHabilidadPorNombre("SOLTAR_FAMILIAR_HALCON", -1,
                                                            CrearVector2D(20.0f, 20.0f), 0));
        centurion->EncolarEntrenamiento("LEGIONARIO");
        centurion->EncolarEntrenamiento("SAGITARIO");
        ASSERT_EQ(centurion->DarNumEntradasCola(), 2);
        Avanzar(kTicksOrdenes);
        sagitarios->DarControl().EncolarOrden(
            CControlTropa::Registro(OT_FORMACION_SIGUIENTE, {}, -1));
        EXPECT_GT(sagitarios->DarControl().DarNumOrdenesEnCola(), 0);
        ASSERT_NE(explorador->DarExploracion(), nullptr);
        EXPECT_GT(sagitarios->DarContadorEfectos() + sagitarios->DarHabilidadesActivas()[0] +
                      sagitarios->DarHabilidadesActivas()[1],
                  0u);
        EXPECT_TRUE(parte->DarCerebro()->EstaPatrullando());
        EXPECT_NE(vigias->DarCerebro()->DarRuta(), nullptr);
        EXPECT_NE(explorador->DarFamiliar(), nullptr);
    }

    std::string ruta = prueba::RutaTemporal("guardado_tropa", "tropa.sav");
};

TEST_F(GuardadoTropaTest, TroopsInManyStatesComeBackByteForByte) {
    PonerEstados();
    std::vector<CTropa*> tropas;
    for (auto* nodo = Civilizacion("Romanos")->DarTropas().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        tropas.push_back(nodo->elemento);
    }
    ASSERT_GE(tropas.size(), 6u);
    for (CTropa* tropa : tropas) {
        SCOPED_TRACE(tropa->DarNombre() ? tropa->DarNombre() : "the split troop");
        const TBytesArchivo guardado = GuardarTropa(tropa);
        std::unique_ptr<CTropa> leida = Recargar(tropa, guardado);
        EXPECT_EQ(Guardar(leida.get(), leida->DarCivilizacion(), leida.get()), guardado);
    }
}

TEST_F(GuardadoTropaTest, ACivilizationLoadsItsTroopsThroughTheirBlocksAndSavesTheSame) {
    PonerEstados();
    for (const char* nombre : {"Romanos", "Barbaros", "Neutral"}) {
        SCOPED_TRACE(nombre);
        CCivilizacion* civ = Civilizacion(nombre);
        ASSERT_NE(civ, nullptr);
        const int32_t tropas = civ->DarTropas().DarNumElementos();
        const TBytesArchivo guardado = Guardar(civ, civ);
        ASSERT_EQ(Pasar(civ, false, civ), 0);
        EXPECT_EQ(civ->DarTropas().DarNumElementos(), tropas);
        for (auto* nodo = civ->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            EXPECT_EQ(nodo->elemento->DarCivilizacion(), civ);
        }
        EXPECT_EQ(Guardar(civ, civ), guardado);
    }
    // The loaded troops go on with their orders.
    Avanzar(kTicksOrdenes);
    EXPECT_NE(BuscarTropa("Romanos", "PrimeraCohorte"), nullptr);
}

TEST_F(GuardadoTropaTest, ALoadedTroopRebuildsWhatItsBlockDoesNotHold) {
    PonerEstados();
    CTropa* explorador = BuscarTropa("Romanos", "Explorador");
    CCivilizacion* romanos = Civilizacion("Romanos");
    std::vector<int32_t> celdas;
    for (int i = 0; i < explorador->DarCeldasVision().DarNumElementos(); i++) {
        celdas.push_back(explorador->DarCeldasVision()[i]);
    }
    ASSERT_FALSE(celdas.empty());
    const int32_t habilidades = explorador->DarHabilidades().DarNumElementos();
    const TRegistroFamiliar* halcon = explorador->DarUnidad(0)->DarRegistroFamiliar();
    ASSERT_TRUE(halcon && halcon->objeto);
    ASSERT_EQ(explorador->DarUnidad(0)->DarCuerpo()->DarCuerpoFamiliar(), halcon->objeto);
    const TBytesArchivo guardado = GuardarTropa(explorador);
    mundo.DestruirTropa(explorador);

    CReceptorNulo receptor;
    CTropa leida;
    leida.PonerReceptor(&receptor);
    ASSERT_EQ(CargarTropa(guardado, &leida, romanos), 0);
    EXPECT_EQ(leida.DarReceptor(), nullptr);
    EXPECT_EQ(leida.DarEsperaVista(), 0);
    EXPECT_EQ(leida.DarValorOyente(), 0);
    EXPECT_EQ(leida.DarCivilizacion(), romanos);
    EXPECT_EQ(leida.DarHabilidades().DarNumElementos(), habilidades);
    ASSERT_NE(leida.DarExploracion(), nullptr);
    EXPECT_EQ(leida.DarExploracion()->DarMapaExploracion(), romanos->DarMapaExploracion());
    std::vector<int32_t> leidas;
    for (int i = 0; i < leida.DarCeldasVision().DarNumElementos(); i++) {
        leidas.push_back(leida.DarCeldasVision()[i]);
    }
    EXPECT_EQ(leidas, celdas) << "the cells seen from the saved point and radius";
    // The explorer's body moves the hawk it carries, as before the save.
    const CUnidad* falconero = leida.DarUnidad(0);
    ASSERT_TRUE(falconero->DarRegistroFamiliar() && falconero->DarRegistroFamiliar()->objeto);
    EXPECT_EQ(falconero->DarCuerpo()->DarCuerpoFamiliar(),
              falconero->DarRegistroFamiliar()->objeto);
    for (auto* nodo = leida.DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->DarTropa(), &leida);
    }
}

TEST_F(GuardadoTropaTest, MissingOptionalMembersWriteOneZeroByteAndLoadAsNone) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    auto* emisor = dynamic_cast<CEmisorTropa*>(cohorte->DarEmisor());
    ASSERT_NE(emisor, nullptr);
    const size_t bloqueEmisor = Guardar(emisor, cohorte->DarCivilizacion(), cohorte).size();
    const size_t conEmisor = GuardarTropa(cohorte).size();
    cohorte->PonerEmisor(nullptr);
    const TBytesArchivo sinEmisor = GuardarTropa(cohorte);
    // Present: a byte, the emitter's number and its block; absent: the byte alone.
    EXPECT_EQ(conEmisor - sinEmisor.size(), 4 + bloqueEmisor);

    std::unique_ptr<CTropa> leida = Recargar(cohorte, sinEmisor);
    EXPECT_EQ(leida->DarEmisor(), nullptr);
    EXPECT_EQ(leida->DarExploracion(), nullptr);
    EXPECT_EQ(leida->DarOcupacion(), nullptr);
    EXPECT_EQ(leida->DarProyectil(), nullptr);
    EXPECT_EQ(GuardarTropa(leida.get()), sinEmisor);
}

TEST_F(GuardadoTropaTest, TheTroopsOwnEntriesWriteFourMarksAndFourCorners) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    const TBytesArchivo guardado = GuardarTropa(cohorte);
    const size_t esquinas = SitioEsquinas(guardado, cohorte);
    ASSERT_NE(esquinas, std::string::npos) << "the count 4, then the corners";
    // The troop's own entries end with its box and extent, right before its members.
    const size_t finPropias = esquinas + 4 + 8 * 4 + 4 * 4 + 2 * 4;
    const std::string texto(guardado.begin(), guardado.begin() + finPropias);
    int marcas = 0;
    for (size_t sitio = texto.find(kMarcaArchivo); sitio != std::string::npos;
         sitio = texto.find(kMarcaArchivo, sitio + 1)) {
        marcas++;
    }
    EXPECT_EQ(marcas, 4);
}

TEST_F(GuardadoTropaTest, DamagedTroopBlocksFailTheLoadAndLeaveNothing) {
    CTropa* centurion = BuscarTropa("Romanos", "Centurion");
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    CTropa* enZona = TropaEnZona();
    ASSERT_TRUE(centurion && cohorte && enZona);
    ASSERT_NE(enZona, cohorte);
    ASSERT_EQ(cohorte->DarCerebro()->SeguirRutaPorNombre("RondaVado", 1, -1.0f, nullptr,
                                                         nullptr, nullptr),
              0);
    const TBytesArchivo bueno = GuardarTropa(centurion);
    const TBytesArchivo conRuta = GuardarTropa(cohorte);
    const TBytesArchivo conZona = GuardarTropa(enZona);

    const size_t cerebro = SitioDe(conRuta, cohorte->DarCerebro(), cohorte);
    const size_t comportamiento = SitioDe(bueno, centurion->DarComportamiento(), centurion);
    const size_t unidad = SitioDe(bueno, centurion->DarUnidad(0), centurion);
    const size_t esquinas = SitioEsquinas(bueno, centurion);
    ASSERT_GT(centurion->DarNumFilas(), 0);
    const size_t fila = SitioDe(bueno, centurion->DarFilaFormacion(0), centurion);
    ASSERT_NE(fila, std::string::npos);
    // Before the rows: the row count, and before it numFilas and the two soldier counts.
    const size_t cuentaFilas = fila - 4;
    const size_t numFilas = cuentaFilas - 12;
    ASSERT_EQ(Leer32(bueno, cuentaFilas), uint32_t(centurion->DarNumFilas()));
    ASSERT_EQ(Leer32(bueno, numFilas), uint32_t(centurion->DarNumFilas()));
    ASSERT_EQ(Leer32(bueno, unidad - 4), uint32_t(kCodigoClaseUnidad));
    ASSERT_EQ(Leer32(bueno, comportamiento - 4),
              uint32_t(centurion->DarComportamiento()->DarTipoComportamientoTropa()));
    ASSERT_EQ(Leer32(conRuta, cerebro - 4), uint32_t(kTipoCerebroTropa));
    ASSERT_NE(cerebro, std::string::npos);
    ASSERT_NE(comportamiento, std::string::npos);
    ASSERT_NE(unidad, std::string::npos);
    ASSERT_NE(esquinas, std::string::npos);
    // The route is kept by its id twice: the brain's word, then the reference.
    const int32_t idRuta = cohorte->DarCerebro()->DarRuta()->DarId();
    TBytesArchivo patronRuta;
    prueba::Anyadir32(&patronRuta, uint32_t(idRuta));
    patronRuta.push_back(1);
    prueba::Anyadir32(&patronRuta, uint32_t(idRuta));
    const auto sitioRuta =
        std::search(conRuta.begin() + cerebro, conRuta.end(), patronRuta.begin(), patronRuta.end());
    ASSERT_NE(sitioRuta, conRuta.end());
    const size_t refRuta = size_t(sitioRuta - conRuta.begin()) + 5;

    struct TCaso {
        std::string que;
        TBytesArchivo bytes;
        CCivilizacion* civ;
    };
    CCivilizacion* romanos = Civilizacion("Romanos");
    std::vector<TCaso> casos = {
        {"an unknown brain type", Con32(conRuta, cerebro - 4, 9), romanos},
        {"an unknown behaviour type", Con32(bueno, comportamiento - 4, 16), romanos},
        {"an unknown zone id", Con32(conZona, conZona.size() - 4, 0x7777),
         enZona->DarCivilizacion()},
        {"an unknown route id", Con32(conRuta, refRuta, 0x7777), romanos},
        {"a corner count of 5", Con32(bueno, esquinas, 5), romanos},
        {"a soldier class code of 15", Con32(bueno, unidad - 4, 15), romanos},
        {"a row count other than numFilas",
         Con32(bueno, numFilas, uint32_t(centurion->DarNumFilas() + 1)), romanos},
        {"both counts beyond the rows saved",
         Con32(Con32(bueno, numFilas, 2), cuentaFilas, 2), romanos},
        {"a row count beyond the bytes left",
         Con32(Con32(bueno, numFilas, 0x1000000), cuentaFilas, 0x1000000), romanos},
    };
    for (size_t corte = 0; corte < bueno.size(); corte++) {
        casos.push_back({"cut at " + std::to_string(corte),
                         TBytesArchivo(bueno.begin(), bueno.begin() + corte), romanos});
    }
    // The troops leave the world so that every load finds their ids free.
    const int32_t entes = mundo.DarTablaEntes().DarNumVivos();
    int32_t enTropas = 0;
    for (CTropa* tropa : {centurion, cohorte, enZona}) {
        enTropas += 1 + tropa->DarUnidades().DarNumElementos();
        mundo.DestruirTropa(tropa);
    }
    const int32_t sinTropas = mundo.DarTablaEntes().DarNumVivos();
    EXPECT_EQ(entes - sinTropas, enTropas);
    for (const TCaso& caso : casos) {
        auto leida = std::make_unique<CTropa>();
        EXPECT_EQ(CargarTropa(caso.bytes, leida.get(), caso.civ), 1) << caso.que;
        leida.reset();
        ASSERT_EQ(mundo.DarTablaEntes().DarNumVivos(), sinTropas) << caso.que;
    }
    CTropa leida;
    EXPECT_EQ(CargarTropa(bueno, &leida, romanos), 0) << "the intact block still loads";
}

TEST_F(GuardadoTropaTest, ACivilizationBlockWithAVisibilityMapIndexOutsideTheMapsFails) {
    CCivilizacion* romanos = Civilizacion("Romanos");
    ASSERT_NE(romanos->DarMapaVisibilidad(), nullptr);
    const TBytesArchivo conMapa = Guardar(romanos, romanos);
    CMapaVisibilidad* mapa = romanos->DarMapaVisibilidad();
    romanos->PonerMapaVisibilidad(nullptr);
    const TBytesArchivo sinMapa = Guardar(romanos, romanos);
    romanos->PonerMapaVisibilidad(mapa);
    const size_t presencia =
        std::mismatch(conMapa.begin(), conMapa.end(), sinMapa.begin()).first - conMapa.begin();
    ASSERT_EQ(conMapa.at(presencia), 1);
    prueba::Escribir(ruta, Con32(conMapa, presencia + 1, 40));
    EXPECT_EQ(Pasar(romanos, false, romanos), 1);
}

}  // namespace
