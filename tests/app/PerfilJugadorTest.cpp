#include "app/PerfilJugador.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Aplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/GestorSonidosJuego.h"
#include "base/EscritorioPrueba.h"
#include "base/GestorMemoria.h"
#include "base/ListadoFicheros.h"
#include "base/Registro.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "sound/SoundDevice.h"
#include "tests/CarpetasPrueba.h"

namespace fs = std::filesystem;

namespace {

std::string LeerFichero(const fs::path& ruta) {
    std::ifstream fichero(ruta, std::ios::binary);
    std::ostringstream texto;
    texto << fichero.rdbuf();
    return texto.str();
}

void PonerJugador(TJugadorPartida& jugador, const char16_t* nombre, bool cpu, int32_t color) {
    std::char_traits<char16_t>::copy(jugador.nombre, nombre,
                                     std::char_traits<char16_t>::length(nombre) + 1);
    std::strcpy(jugador.raza, "Egipcios");
    jugador.color = color;
    jugador.equipo = color + 1;
    jugador.cpu = cpu;
    jugador.razaAleatoria = true;
    jugador.posicion[0] = 12.5f;
    jugador.posicion[1] = -3.25f;
    jugador.idMaquina = color * 100;
    // Start troops are not stored; they are freed with their entry.
    jugador.numTropas = 1;
    jugador.tropas = static_cast<TTropaInicial*>(Reservar(sizeof(TTropaInicial)));
    std::strcpy(jugador.tropas[0].nombre, "Legionarios");
}

// Every stored field away from its default and from 0, every flag set, texts with Windows-1252
// and non-Latin letters. With conHumanos the arrays also hold human entries, which are not
// stored.
void Rellenar(CConfiguracion& c, bool conHumanos) {
    c.PonerValoresDefecto("/raiz", 0x7F, 0x12345);
    c.GAMEFS = true;
    c.GAME_RES = 4;
    c.GAME_BPP = 32;
    c.FLAGS_ENGINE = 0x8000001F;
    c.FLAGS_INIT_D3D = 0x12345;
    c.VOL_MUSICA = 11;
    c.VOL_AMBIENTE = 12;
    c.VOL_VOZ = 13;
    c.VOL_FX = 14;
    c.VOL_INTERFAZ = 15;
    c.INTERCAMBIAR_CANALES = c.ACK_ACTIVADO = c.SOUND_MUTED = c.SOUND_HQ = true;
    c.SOUND_CARD_ID = TSoundDeviceID{0xDEADBEEF, 0xBEEF, 7, {1, 2, 3, 4, 5, 6, 7, 255}};
    std::strcpy(c.FASE, "Misiones\\Espa\xF1" "a.MSS");
    std::char_traits<char16_t>::copy(c.NOMBRE_JUGADOR, u"Marco Aurelio", 14);
    std::char_traits<char16_t>::copy(c.NOMBRE_SKIRMISH, u"Espa\u00f1a", 7);
    std::char_traits<char16_t>::copy(c.GAME_SP, u"El Nilo", 8);
    std::char_traits<char16_t>::copy(c.PARTIDA_MP, u"Partida \u4e2d", 10);
    c.VEL_SCROLL = 5;
    c.VEL_JUEGO = 3;
    c.INVERT_MOUSE = c.MOUSE_EXPLORER = c.GROUP_BAR = c.DISABLE_SPECIAL_KEYS = true;
    c.SHOW_CIVILIZATION_COLORS = c.DISABLE_TOOLTIPS = c.SHOW_XTRA_INFO = true;
    c.DISTANCIA_CAMARA = -2;
    std::strcpy(c.FASE_SP, "Misiones\\Uno.MSS");
    c.LEVEL_SP = 2;
    std::strcpy(c.FASE_SK, "Misiones\\Dos.MSS");
    std::strcpy(c.RAZA_SK, "Romanos");
    c.SK_NUM_CPU = 3;
    c.COLOR_SK = 4;
    c.JUGADOR_SKIRMISH = true;
    c.EQUIPO_SK = 0;  // read back as 0, not as the default 1
    c.TIPO_CONEXION = 1;
    std::strcpy(c.FASE_MP, "Misiones\\Tres.MSS");
    std::strcpy(c.RAZA_MP, "Barbaros");
    c.COLOR_MP = 6;
    std::strcpy(c.SAVE_GAME, "Savegame\\a.gam");
    std::strcpy(c.LOAD_GAME, "Savegame\\b.gam");
    std::strcpy(c.SAVE_SEQUENCE, "Savegame\\c.sec");
    std::strcpy(c.LOAD_SEQUENCE, "Savegame\\d.sec");
    c.numJugadoresSkirmish = conHumanos ? 3 : 2;
    c.jugadoresSkirmish = NuevoArrayJugadores(c.numJugadoresSkirmish);
    PonerJugador(c.jugadoresSkirmish[0], u"Cayo", true, 1);
    PonerJugador(c.jugadoresSkirmish[c.numJugadoresSkirmish - 1], u"", true, 3);
    c.MP_NUM_CPU = conHumanos ? 2 : 1;
    c.JugadoresCPURed = NuevoArrayJugadores(c.MP_NUM_CPU);
    PonerJugador(c.JugadoresCPURed[c.MP_NUM_CPU - 1], u"Ramses", true, 5);
    if (conHumanos) {
        PonerJugador(c.jugadoresSkirmish[1], u"Humano", false, 2);
        PonerJugador(c.JugadoresCPURed[0], u"Humano", false, 4);
    }
}

// Profiles under a data root of their own, with the catalogue fixtures beside them.
class PerfilJugadorTest : public testing::Test {
protected:
    void SetUp() override {
        raizAnterior_ = DarRaizDatos();
        raiz_ = fs::path(testing::TempDir()) /
                ("perfiles_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(raiz_);
        fs::create_directories(raiz_ / "Perfiles");
        fs::copy(fs::path(VARNHOLT_FIXTURES) / "misiones", raiz_, fs::copy_options::recursive);
        PonerRaizDatos(raiz_.c_str());
        escritorio_.respuesta = TRespuestaCaja::No;
        // No texts: a mission's name is its key.
        ASSERT_EQ(CargarTextos("SinTextos\\"), 0);
    }
    void TearDown() override {
        perfil_.Reiniciar();
        config_->LiberarJugadores();
        DarCatalogoMisiones()->Vaciar();
        DescargarTextos();
        PonerRaizDatos(raizAnterior_.c_str());
        fs::remove_all(raiz_);
        EXPECT_TRUE(escritorio_.cajas.empty());
    }

    void CopiarPerfil(const char* fichero) {
        fs::copy_file(fs::path(std::string(VARNHOLT_FIXTURES) + "/perfiles") / fichero,
                      raiz_ / "Perfiles" / fichero);
    }
    std::string Perfil(const char* nombre) const {
        return LeerFichero(raiz_ / "Perfiles" / (std::string(nombre) + ".usr"));
    }
    // Binds the name to a zeroed record and reads it.
    int32_t Cargar(const char* nombre, bool progreso = false) {
        config_->Vaciar();
        perfil_.Vincular(nombre, config_.get(), progreso);
        return perfil_.Cargar();
    }
    int32_t Guardar(const char* nombre) {
        perfil_.Vincular(nombre, config_.get(), false);
        return perfil_.Guardar();
    }

    CEscritorioPrueba escritorio_;
    fs::path raiz_;
    std::string raizAnterior_;
    CPerfilJugador perfil_;
    std::unique_ptr<CConfiguracion> config_ = std::make_unique<CConfiguracion>();
};

TEST_F(PerfilJugadorTest, IdaYVueltaDeValoresDefecto) {
    config_->PonerValoresDefecto(raiz_.c_str(), 0x12, 0x3);
    ASSERT_EQ(Guardar("Defecto"), 0);
    const std::string escrito = Perfil("Defecto");
    ASSERT_EQ(Cargar("Defecto"), 0);
    EXPECT_EQ(config_->VERSION, 5);
    EXPECT_TRUE(config_->ACK_ACTIVADO && config_->SOUND_HQ && config_->GAMEFS);
    EXPECT_EQ(config_->FLAGS_ENGINE, 0x14u);
    EXPECT_EQ(config_->EQUIPO_SK, 1);
    ASSERT_EQ(perfil_.Guardar(), 0);
    EXPECT_EQ(Perfil("Defecto"), escrito);
    // Keyword text files have CR LF line ends.
    EXPECT_NE(escrito.find("\r\n\t*VERSION 5\r\n"), std::string::npos);
    EXPECT_EQ(escrito.find("*SKIRMISH_PLAYERS"), std::string::npos);
}

// The developer switch is the program's, not the player's: a profile written with it on is the
// one written with it off.
TEST_F(PerfilJugadorTest, TheDeveloperSwitchIsNeverStored) {
    config_->PonerValoresDefecto(raiz_.c_str(), 0, 0);
    EXPECT_EQ(config_->modoDesarrollador, 0);
    ASSERT_EQ(Guardar("Normal"), 0);
    config_->modoDesarrollador = 1;
    ASSERT_EQ(Guardar("Desarrollador"), 0);
    EXPECT_EQ(Perfil("Desarrollador"), Perfil("Normal"));
}

// Every value differs from what a missing key gives, so an identical second file shows that each
// field came back.
TEST_F(PerfilJugadorTest, IdaYVueltaDeCadaCampo) {
    Rellenar(*config_, false);
    ASSERT_EQ(Guardar("Lleno"), 0);
    const std::string escrito = Perfil("Lleno");
    ASSERT_EQ(Cargar("Lleno"), 0);
    ASSERT_EQ(perfil_.Guardar(), 0);
    EXPECT_EQ(Perfil("Lleno"), escrito);
    EXPECT_EQ(std::u16string(config_->NOMBRE_JUGADOR), u"Marco Aurelio");
    EXPECT_EQ(std::u16string(config_->PARTIDA_MP), u"Partida \u4e2d");
    EXPECT_STREQ(config_->FASE, "Misiones\\Espa\xF1" "a.MSS");
    EXPECT_EQ(config_->EQUIPO_SK, 0);
    EXPECT_EQ(config_->FLAGS_ENGINE, 0x8000001Fu);
    EXPECT_TRUE(config_->SOUND_CARD_ID ==
                (TSoundDeviceID{0xDEADBEEF, 0xBEEF, 7, {1, 2, 3, 4, 5, 6, 7, 255}}));
    EXPECT_EQ(config_->SK_NUM_CPU, 3);
    ASSERT_EQ(config_->numJugadoresSkirmish, 2);
    EXPECT_EQ(std::u16string(config_->jugadoresSkirmish[0].nombre), u"Cayo");
    EXPECT_EQ(std::u16string(config_->jugadoresSkirmish[1].nombre), u"");
    ASSERT_EQ(config_->MP_NUM_CPU, 1);
    const TJugadorPartida& ramses = config_->JugadoresCPURed[0];
    EXPECT_EQ(std::u16string(ramses.nombre), u"Ramses");
    EXPECT_TRUE(ramses.cpu);
    EXPECT_TRUE(ramses.razaAleatoria);
    EXPECT_STREQ(ramses.raza, "Egipcios");
    EXPECT_EQ(ramses.color, 5);
    EXPECT_EQ(ramses.equipo, 6);
    EXPECT_EQ(ramses.idMaquina, 500);
    EXPECT_EQ(ramses.posicion[0], 12.5f);
    EXPECT_EQ(ramses.posicion[1], -3.25f);
    // Start troops are not stored.
    EXPECT_EQ(ramses.tropas, nullptr);
}

TEST_F(PerfilJugadorTest, JugadoresHumanosNoSeGuardan) {
    Rellenar(*config_, true);
    ASSERT_EQ(Guardar("Humanos"), 0);
    const std::string escrito = Perfil("Humanos");
    EXPECT_EQ(escrito.find("Humano"), std::string::npos);
    EXPECT_NE(escrito.find("*MP_NUM_CPU 2"), std::string::npos);
    ASSERT_EQ(Cargar("Humanos"), 0);
    // Both arrays hold the computer entries only, and MP_NUM_CPU counts what was read.
    ASSERT_EQ(config_->numJugadoresSkirmish, 2);
    ASSERT_EQ(config_->MP_NUM_CPU, 1);
    EXPECT_TRUE(config_->jugadoresSkirmish[0].cpu && config_->jugadoresSkirmish[1].cpu);
    EXPECT_EQ(std::u16string(config_->JugadoresCPURed[0].nombre), u"Ramses");
}

TEST_F(PerfilJugadorTest, SinVersionSeReescribeConCinco) {
    CopiarPerfil("sin_version.usr");
    ASSERT_EQ(Cargar("sin_version"), 0);
    EXPECT_EQ(config_->VERSION, 5);
    EXPECT_EQ(config_->LEVEL_SP, 2);
    EXPECT_EQ(config_->VOL_MUSICA, 30);
    EXPECT_EQ(config_->COLOR_SK, 0);
    EXPECT_EQ(config_->EQUIPO_SK, 1);
    const std::string reescrito = Perfil("sin_version");
    EXPECT_NE(reescrito.find("*VERSION 5"), std::string::npos);
    EXPECT_NE(reescrito.find("*LEVEL_SP 2"), std::string::npos);
}

TEST_F(PerfilJugadorTest, OtraVersionDaUnoYNoSeReescribe) {
    CopiarPerfil("version4.usr");
    const std::string antes = Perfil("version4");
    EXPECT_EQ(Cargar("version4"), kErrorPerfilNoLeido);
    EXPECT_EQ(config_->VERSION, 4);
    EXPECT_EQ(config_->VOL_FX, 10);
    EXPECT_EQ(Perfil("version4"), antes);
}

TEST_F(PerfilJugadorTest, TarjetaDeSonidoEnDecimalOHexadecimal) {
    struct TCaso {
        uint32_t datos1;
        const char* escrito;
    };
    const TCaso casos[] = {
        {0x1234, "*SOUND_CARD_ID 4660 9 10 0 0 0 0 0 0 0 255"},
        {0xFFFF, "*SOUND_CARD_ID 65535 9"},
        {0x10000, "*SOUND_CARD_ID 0x10000 9"},
        {0x80000000, "*SOUND_CARD_ID 0x80000000 9"},
    };
    for (const TCaso& caso : casos) {
        config_->Vaciar();
        config_->SOUND_CARD_ID = TSoundDeviceID{caso.datos1, 9, 10, {0, 0, 0, 0, 0, 0, 0, 255}};
        const TSoundDeviceID escrita = config_->SOUND_CARD_ID;
        ASSERT_EQ(Guardar("Tarjeta"), 0);
        EXPECT_NE(Perfil("Tarjeta").find(caso.escrito), std::string::npos) << caso.escrito;
        ASSERT_EQ(Cargar("Tarjeta"), 0);
        EXPECT_TRUE(config_->SOUND_CARD_ID == escrita) << caso.escrito;
    }
}

// Counts and lengths come from the file: what does not fit is left out, never written past the
// arrays (AddressSanitizer watches), and the profile says so; the read itself succeeds. A count
// of computer players always counts the entries of its array.
TEST_F(PerfilJugadorTest, DatosFueraDeLimitesSeRecortan) {
    struct TCaso {
        const char* perfil;
        bool recortado;
        int32_t skNumCpu;
        int32_t jugadoresSkirmish;
        int32_t mpNumCpu;
        size_t longitudNombre;
    };
    const TCaso casos[] = {
        {"demasiadas_cpu", true, 1, 1, 2, 0},
        {"cuenta_negativa", true, 0, 0, 0, 0},
        {"cuenta_enorme", true, kMaxJugadoresPartida, 1, 1, 0},
        {"ancho_largo", true, 0, 0, 1, 255},
        // Fewer blocks than the count: the count becomes the blocks read.
        {"pocas_cpu", false, 0, 0, 1, 0},
        {"cpu_sin_bloque", false, 0, 0, 0, 0},
        // A block before its count has room for none of its players.
        {"bloque_antes_de_cuenta", true, 0, 0, 0, 0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.perfil);
        CopiarPerfil((std::string(caso.perfil) + ".usr").c_str());
        EXPECT_EQ(Cargar(caso.perfil), 0);
        EXPECT_EQ(perfil_.DatosRecortados(), caso.recortado);
        EXPECT_EQ(config_->SK_NUM_CPU, caso.skNumCpu);
        EXPECT_EQ(config_->numJugadoresSkirmish, caso.jugadoresSkirmish);
        EXPECT_EQ(config_->MP_NUM_CPU, caso.mpNumCpu);
        EXPECT_EQ(config_->JugadoresCPURed != nullptr, caso.mpNumCpu > 0);
        EXPECT_EQ(std::char_traits<char16_t>::length(config_->NOMBRE_JUGADOR),
                  caso.longitudNombre);
        for (int32_t i = 0; i < config_->MP_NUM_CPU; ++i) {
            EXPECT_TRUE(config_->JugadoresCPURed[i].cpu);
            EXPECT_LT(std::char_traits<char16_t>::length(config_->JugadoresCPURed[i].nombre),
                      size_t(CConfiguracion::kLongTexto));
        }
        // Reading the computer players again gives the same count.
        EXPECT_EQ(perfil_.RecargarCPUMultijugador(), 0);
        EXPECT_EQ(perfil_.DatosRecortados(), caso.recortado);
        EXPECT_EQ(config_->MP_NUM_CPU, caso.mpNumCpu);
        EXPECT_EQ(config_->JugadoresCPURed != nullptr, caso.mpNumCpu > 0);
    }
    // The first blocks are the ones kept.
    ASSERT_EQ(Cargar("demasiadas_cpu"), 0);
    EXPECT_EQ(std::u16string(config_->jugadoresSkirmish[0].nombre), u"Uno");
    EXPECT_EQ(std::u16string(config_->JugadoresCPURed[1].nombre), u"Dos");
    EXPECT_EQ(config_->JugadoresCPURed[1].posicion[1], 20.0f);
}

TEST_F(PerfilJugadorTest, NombreQueSaleDeLaCarpetaSeRechaza) {
    const char* const nombres[] = {"..\\Fuera", "../Fuera", "Sub\\Perfil", "Sub/Perfil",
                                   "a..b", ".."};
    for (const char* nombre : nombres) {
        config_->LiberarJugadores();
        Rellenar(*config_, true);
        EXPECT_EQ(Guardar(nombre), 1) << nombre;
        EXPECT_EQ(Cargar(nombre), kErrorPerfilNoLeido) << nombre;
        // The read still set the quick-save paths and freed the players.
        EXPECT_NE(std::string(config_->SAVE_GAME).find("Savegame\\Quicksave.gam"),
                  std::string::npos);
        EXPECT_EQ(config_->jugadoresSkirmish, nullptr);
    }
    EXPECT_FALSE(fs::exists(raiz_ / "Fuera.usr"));
    EXPECT_TRUE(fs::is_empty(raiz_ / "Perfiles"));
}

TEST_F(PerfilJugadorTest, SinRegistroOSinFichero) {
    perfil_.Vincular("Nadie", nullptr, false);
    EXPECT_EQ(perfil_.Cargar(), 0);
    EXPECT_EQ(perfil_.Guardar(), 1);
    EXPECT_EQ(perfil_.RecargarCPUMultijugador(), 1);
    Rellenar(*config_, true);
    perfil_.Vincular("Nadie", config_.get(), false);
    EXPECT_EQ(perfil_.Cargar(), kErrorPerfilNoLeido);
    EXPECT_EQ(std::string(config_->LOAD_SEQUENCE),
              raiz_.string() + "\\Savegame\\Quicksave.sec");
    EXPECT_EQ(config_->JugadoresCPURed, nullptr);
    EXPECT_EQ(perfil_.RecargarCPUMultijugador(), 1);
}

TEST_F(PerfilJugadorTest, BuscarPorNombreJugador) {
    for (const char* fichero : {"a_primero.usr", "b_segundo.usr", "c_livia.usr"}) {
        CopiarPerfil(fichero);
    }
    // Case is ignored and the first file in listing order wins.
    EXPECT_EQ(perfil_.BuscarPorNombreJugador(u"marco", config_.get(), true), 0);
    EXPECT_STREQ(perfil_.DarNombre(), "a_primero");
    EXPECT_EQ(std::u16string(config_->NOMBRE_JUGADOR), u"Marco");
    EXPECT_EQ(config_->numJugadoresSkirmish, 2);
    // The profiles before the match were read and their players freed (LeakSanitizer watches).
    config_->PERFIL_INDEPENDIENTE = true;
    EXPECT_EQ(perfil_.BuscarPorNombreJugador(u"LIVIA", config_.get(), true), 0);
    EXPECT_STREQ(perfil_.DarNombre(), "c_livia");
    EXPECT_TRUE(config_->PERFIL_INDEPENDIENTE);
    // No file matches: the players of every file read were freed, the last one's too.
    EXPECT_EQ(perfil_.BuscarPorNombreJugador(u"Nadie", config_.get(), true), 1);
    EXPECT_EQ(config_->jugadoresSkirmish, nullptr);
    EXPECT_EQ(config_->numJugadoresSkirmish, 0);
    EXPECT_EQ(config_->JugadoresCPURed, nullptr);
    EXPECT_EQ(config_->MP_NUM_CPU, 0);
    // Without a record a temporary one is used and nothing stays bound.
    EXPECT_EQ(perfil_.BuscarPorNombreJugador(u"Marco", nullptr, true), 0);
    EXPECT_FALSE(perfil_.EstaVinculado());
}

TEST_F(PerfilJugadorTest, ProgresoSoloConElInterruptor) {
    DarCatalogoMisiones()->Cargar("Def\\Catalogo.dat");
    TMision* a = DarCatalogoMisiones()->DarMision(0);
    CopiarPerfil("progreso.usr");
    ASSERT_EQ(Cargar("progreso", false), 0);
    for (int32_t i = 0; i < a->variantes.DarNumElementos(); ++i) {
        EXPECT_EQ(a->variantes[i].flags, 0);
    }
    ASSERT_EQ(Cargar("progreso", true), 0);
    // Matched by id, whatever the order; the bits other than completed are kept.
    EXPECT_EQ(a->BuscarVariante(1)->flags, 1);
    EXPECT_EQ(a->BuscarVariante(2)->flags, 0x10001);
    EXPECT_EQ(a->BuscarVariante(7)->flags, 5);
}

TEST_F(PerfilJugadorTest, ProgresoIdaYVuelta) {
    CCatalogoMisiones* catalogo = DarCatalogoMisiones();
    catalogo->Cargar("Def\\Catalogo.dat");
    // The entry after mission A has no name, so it is written without "NOMBRE_FASE"; its
    // variant 1 must not overwrite mission A's variant 1.
    for (int32_t m = 0; m < catalogo->DarNumMisiones(); ++m) {
        TMision* mision = catalogo->DarMision(m);
        for (int32_t v = 0; v < mision->variantes.DarNumElementos(); ++v) {
            mision->variantes[v].flags = m == 0 ? 0x101 * (v + 1) : 0;
        }
    }
    config_->PonerValoresDefecto("", 0, 0);
    ASSERT_EQ(Guardar("Progreso"), 0);
    for (int32_t m = 0; m < catalogo->DarNumMisiones(); ++m) {
        TMision* mision = catalogo->DarMision(m);
        for (int32_t v = 0; v < mision->variantes.DarNumElementos(); ++v) {
            mision->variantes[v].flags = 0x40;
        }
    }
    ASSERT_EQ(Cargar("Progreso", true), 0);
    std::vector<int32_t> leidos;
    for (int32_t m = 0; m < catalogo->DarNumMisiones(); ++m) {
        TMision* mision = catalogo->DarMision(m);
        for (int32_t v = 0; v < mision->variantes.DarNumElementos(); ++v) {
            leidos.push_back(mision->variantes[v].flags);
        }
    }
    // Mission A keeps its own flags. Lookups go by name: the two nameless entries (one empty,
    // one without a mission file) both find the first, and "DOBLE" finds "Doble", so the
    // entries found second keep what they held.
    EXPECT_EQ(leidos, (std::vector<int32_t>{0x101, 0x202, 0x303, 0, 0x40, 0, 0x40, 0x40}));
}

TEST_F(PerfilJugadorTest, RecargarCPUMultijugador) {
    CopiarPerfil("a_primero.usr");
    ASSERT_EQ(Cargar("a_primero"), 0);
    config_->VOL_FX = 99;
    LiberarArrayJugadores(config_->JugadoresCPURed, config_->MP_NUM_CPU);
    config_->MP_NUM_CPU = 2;
    config_->JugadoresCPURed = NuevoArrayJugadores(2);
    EXPECT_EQ(perfil_.RecargarCPUMultijugador(), 0);
    ASSERT_EQ(config_->MP_NUM_CPU, 1);
    EXPECT_EQ(std::u16string(config_->JugadoresCPURed[0].nombre), u"Tres");
    EXPECT_EQ(config_->VOL_FX, 99);
    EXPECT_EQ(config_->numJugadoresSkirmish, 2);
}

// Saving records the profile's name in the registry, and only when the file was written.
TEST_F(PerfilJugadorTest, GuardarPerfilAnotaElNombreEnElRegistro) {
    ASSERT_EQ(CRegistro::Abrir("Software\\Quendel\\VarnholtPruebasPerfil"), 0);
    CConfiguracion* config = DarConfiguracion();
    config->PonerValoresDefecto("", 0, 0);
    CPerfilJugador* perfil = DarPerfilJugador();
    perfil->Vincular("Registrado", config, true);
    EXPECT_EQ(GuardarPerfil(), 0);
    EXPECT_TRUE(fs::exists(raiz_ / "Perfiles" / "Registrado.usr"));
    perfil->Vincular("..\\Fuera", config, true);
    EXPECT_EQ(GuardarPerfil(), 1);
    char nombre[CPerfilJugador::kLongNombre] = "";
    CRegistro::LeerTexto("Config", "Perfil", nombre, sizeof(nombre));
    EXPECT_STREQ(nombre, "Registrado");
    perfil->Reiniciar();
    config->Vaciar();
    CRegistro::Cerrar();
}

// The current profile is read into the settings; one of another version, or one whose file is
// gone, is forgotten: the settings take the defaults and the registry names no profile.
TEST_F(PerfilJugadorTest, LeerPerfilActualOlvidaElQueNoSeLee) {
    struct TCaso {
        const char* fichero;  // copied into the profiles; null: none
        const char* nombre;
        int32_t resultado;
    };
    const TCaso casos[] = {
        {"a_primero.usr", "a_primero", 0},
        {"version4.usr", "version4", kErrorPerfilNoLeido},
        {nullptr, "no_existe", kErrorPerfilNoLeido},
    };
    ASSERT_EQ(CRegistro::Abrir("Software\\Quendel\\VarnholtPruebasPerfil"), 0);
    CConfiguracion* config = DarConfiguracion();
    CPerfilJugador* perfil = DarPerfilJugador();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.fichero != nullptr) {
            CopiarPerfil(caso.fichero);
        }
        config->Vaciar();
        ASSERT_EQ(CRegistro::EscribirTexto("Config", "Perfil", caso.nombre), 0);
        perfil->Vincular(caso.nombre, config, true);
        EXPECT_EQ(LeerPerfilActual(), caso.resultado);
        const bool leido = caso.resultado == 0;
        char registrado[CPerfilJugador::kLongNombre] = "";
        CRegistro::LeerTexto("Config", "Perfil", registrado, sizeof(registrado));
        EXPECT_STREQ(registrado, leido ? caso.nombre : "");
        EXPECT_STREQ(perfil->DarNombre(), leido ? caso.nombre : "");
        EXPECT_TRUE(perfil->EstaVinculado());
        EXPECT_EQ(config->VERSION, 5);
        // The file names no effects volume; the defaults give 50 (and drop version 4's 10).
        EXPECT_EQ(config->VOL_FX, leido ? 0 : 50);
    }
    perfil->Reiniciar();
    config->Vaciar();
    CRegistro::Cerrar();
}

// The sample data tree: its catalogue, its texts and its profiles read without a single message
// box, and the default profile's progress names every mission of the catalogue.
TEST(DatosMuestra, CatalogoYPerfilSinAvisos) {
    const std::string raizAnterior = DarRaizDatos();
    PonerRaizDatos(VARNHOLT_DATA);
    CEscritorioPrueba escritorio;
    escritorio.respuesta = TRespuestaCaja::No;
    ASSERT_EQ(CargarTextos("Textos\\"), 0);
    CCatalogoMisiones* catalogo = DarCatalogoMisiones();
    catalogo->Cargar("Def\\MisionesSingle.dat");
    EXPECT_GE(catalogo->DarNumMisiones(), 3);
    for (int32_t m = 0; m < catalogo->DarNumMisiones(); ++m) {
        TMision* mision = catalogo->DarMision(m);
        ASSERT_NE(mision->nombre, nullptr);
        // A translated name, not the key shown for a missing text.
        EXPECT_NE(std::u16string(mision->nombre).rfind(u"LTEXT_", 0), 0u) << mision->ficheroMision;
        EXPECT_GE(BuscarIndiceTexto(mision->descripcion), 0) << mision->ficheroMision;
        EXPECT_NE(std::string(mision->minimapa), "") << mision->ficheroMision;
        for (int32_t v = 0; v < mision->variantes.DarNumElementos(); ++v) {
            mision->variantes[v].flags = 0x40;
        }
    }
    CListaFicheros ficheros;
    ASSERT_EQ(BuscarFicheros("Perfiles\\*.usr", ficheros), 0);
    EXPECT_GE(ficheros.DarNumElementos(), 1);
    LiberarListaFicheros(ficheros);
    auto config = std::make_unique<CConfiguracion>();
    CPerfilJugador perfil;
    // Read-only here: a profile of the sample tree carries its version, so nothing is written.
    EXPECT_EQ(perfil.BuscarPorNombreJugador(u"Jugador", config.get(), true), 0);
    EXPECT_EQ(perfil.Cargar(), 0);
    EXPECT_EQ(config->VERSION, 5);
    for (int32_t m = 0; m < catalogo->DarNumMisiones(); ++m) {
        const TMision* mision = catalogo->DarMision(m);
        for (int32_t v = 0; v < mision->variantes.DarNumElementos(); ++v) {
            EXPECT_EQ(mision->variantes[v].flags, 0) << mision->ficheroMision;
        }
    }
    // It is written as the program writes it: saved elsewhere, the same bytes come out.
    const fs::path copia = fs::path(testing::TempDir()) / ("muestra_" + std::to_string(getpid()));
    fs::create_directories(copia / "Perfiles");
    PonerRaizDatos(copia.c_str());
    EXPECT_EQ(perfil.Guardar(), 0);
    const std::string nombre = std::string(perfil.DarNombre()) + ".usr";
    EXPECT_EQ(LeerFichero(copia / "Perfiles" / nombre),
              LeerFichero(fs::path(VARNHOLT_DATA) / "Perfiles" / nombre));
    fs::remove_all(copia);
    perfil.Reiniciar();
    catalogo->Vaciar();
    DescargarTextos();
    PonerRaizDatos(raizAnterior.c_str());
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace

// The profile's sound settings reach the game's sound manager and the device.
TEST(OpcionesSonido, LlegaAlGestorYAlDispositivo) {
    CConfiguracion config;
    config.VOL_FX = 80;
    config.VOL_MUSICA = 40;
    config.SOUND_HQ = false;
    config.ACK_ACTIVADO = true;
    config.INTERCAMBIAR_CANALES = true;
    CGestorSonidosJuego gestor;
    CSoundDevice dispositivo;
    AplicarOpcionesSonido(config, gestor, &dispositivo);
    EXPECT_FLOAT_EQ(gestor.DarVolumenTipo(VOLUMEN_FX), 0.8f);
    EXPECT_FLOAT_EQ(gestor.DarVolumenTipo(VOLUMEN_MUSICA), 0.4f);
    EXPECT_TRUE(gestor.BajaCalidad());
    EXPECT_FALSE(gestor.AcksDesactivados());
    EXPECT_TRUE(dispositivo.GetSwitchPanning());

    config.SOUND_MUTED = true;
    AplicarOpcionesSonido(config, gestor, nullptr);
    EXPECT_FLOAT_EQ(gestor.DarVolumenTipo(VOLUMEN_FX), 0.0f);
    EXPECT_FLOAT_EQ(gestor.DarVolumenTipo(VOLUMEN_MUSICA), 0.0f);
}
