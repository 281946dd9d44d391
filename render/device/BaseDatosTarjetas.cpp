/*
 * Reads the card database into a tree of vendors, devices, driver ranges and systems, and looks a
 * card up in it. Leer passes over the file once; TActuales remembers which record the following
 * *SETTING and *OPT lines change. A new record starts as a copy of its parent's words, so a line
 * affects the records created below it later, not those already there. The lookup therefore needs
 * no merging: PalabrasDeTarjeta walks down as far as the card matches and returns that record's
 * words whole.
 */
#include "render/device/BaseDatosTarjetas.h"

#include <iterator>

#include "base/LectorDatos.h"
#include "base/Texto.h"
#include "platform/Gfx.h"
#include "render/device/ConfiguracionGrafica.h"
#include "render/device/DisplayDevice.h"

namespace {

// These ids come back from SiguientePalabraClave and select the case in Leer; kPalabras ties them
// to the words of the file.
enum TPalabraTarjetas : int32_t {
    TAR_VENDOR = 0,
    TAR_DEVICE = 1,
    TAR_DRIVER = 2,
    TAR_SISTEMA = 3,
    TAR_SETTING = 4,
    TAR_OPT = 5,
};

constexpr TPalabraClave kPalabras[] = {
    {TAR_VENDOR, "*VENDOR"},   {TAR_DEVICE, "*DEVICE"},   {TAR_DRIVER, "*DRIVER"},
    {TAR_SISTEMA, "*OPERATING_SYSTEM"}, {TAR_SETTING, "*SETTING"}, {TAR_OPT, "*OPT"},
};

// A name of the file and what it stands for.
template <class T>
struct TNombre {
    const char* nombre;
    T valor;
};
using TNombreBit = TNombre<uint32_t>;

constexpr TNombreBit kAjustes[] = {
    {"NO_MIPMAP", kAjusteSinMipmap},
    {"SW_CURSOR", kAjusteCursorSoftware},
    {"MONOCROMO_CURSOR", kAjusteCursorMonocromo},
    {"TEXTURE_MANAGE", kAjusteGestionTexturas},
    {"SUBPIXEL_DX", kAjusteSubpixelDX},
    {"SUBPIXEL_OGL", kAjusteSubpixelOGL},
    {"SUBPIXEL_FSAA", kAjusteSubpixelFSAA},
    {"LOW_QUALITY_TEXTURES", kAjusteTexturasBajas},
    {"BLT_FULL_SCREEN", kAjusteBltPantallaCompleta},
};

// Names accepted after *OPT. RES is not among them, because it takes a second token; LeerBit
// handles it with kResoluciones.
constexpr TNombreBit kOpciones[] = {
    {"LOW_MESH", kOpcionMallaBaja},      {"ALFA_TEST", kOpcionAlfaTest},
    {"HQDETAILS", kOpcionDetallesAltos}, {"NO_FX_ATM", kOpcionSinEfectosAtmosfera},
    {"NO_NUBES", kOpcionSinNubes},       {"HQ_AGUA", kOpcionAguaAlta},
    {"NO_BLENDING", kOpcionSinBlending}, {"32_BPP", kOpcion32Bpp},
};

constexpr TNombreBit kResoluciones[] = {
    {"640x480", kOpcionRes640},
    {"800x600", kOpcionRes800},
    {"1024x768", kOpcionRes1024},
};

constexpr TNombre<int32_t> kSistemas[] = {
    {"W9x", kSistemaW9x},
    {"W2000", kSistemaW2000},
    {"WXP", kSistemaWXP},
};

// Every version a driver can have.
constexpr TVersionDriver kVersionMinima{0, 0};
// The high part stops at 0x7FFFFFFF; the sum with the minimum in CrearRangoDriver stays within 32
// bits.
constexpr TVersionDriver kVersionMaxima{0x7FFFFFFF, 0xFFFFFFFF};

// Size of the buffers for one token, passed to LeerToken as its limit.
constexpr int kTamNombre = 64;

// The entry of the name in the table, without regard to letter case; null when absent.
template <class T, size_t N>
const TNombre<T>* BuscarNombre(const TNombre<T> (&tabla)[N], const char* nombre) {
    for (const TNombre<T>& entrada : tabla) {
        if (CompararSinMayusculas(entrada.nombre, nombre) == 0) {
            return &entrada;
        }
    }
    return nullptr;
}

// The bit of the name in the table, 0 when absent.
template <size_t N>
uint32_t BitDeNombre(const TNombreBit (&tabla)[N], const char* nombre) {
    const TNombreBit* entrada = BuscarNombre(tabla, nombre);
    // With 0 PonerBit leaves the word as it was, so a line with an unknown name has no effect.
    return entrada != nullptr ? entrada->valor : 0;
}

// An id or a version part: hexadecimal after a 0x prefix, else decimal; 0 when missing.
uint32_t LeerNumero(CLectorDatos& lector) {
    int valor = 0;
    lector.LeerHex(&valor, 0);
    return static_cast<uint32_t>(valor);
}

// The file gives the high part first. The two reads are separate statements so that their order is
// fixed.
TVersionDriver LeerVersion(CLectorDatos& lector) {
    TVersionDriver version;
    version.alta = LeerNumero(lector);
    version.baja = LeerNumero(lector);
    return version;
}

void PonerBit(uint32_t& palabra, uint32_t bit, bool activo) {
    palabra = activo ? palabra | bit : palabra & ~bit;
}

// The value of a *SETTING or *OPT line: 1 when absent.
bool LeerValorBit(CLectorDatos& lector) {
    int valor = 1;
    // A bare name switches the bit on: "*SETTING SW_CURSOR" sets it, "*SETTING SW_CURSOR 0" clears
    // it.
    lector.LeerEntero(&valor, 1);
    return valor != 0;
}

// The upper end is excluded, so ranges that touch do not overlap: version (5, 0) belongs to (5, 0)
// - (6, 0) and not to (4, 0) - (5, 0).
bool Contiene(const TRangoDriver& rango, const TVersionDriver& version) {
    return rango.desde <= version && version < rango.hasta;
}

// Finds or makes the range for a *DRIVER line. An existing range that contains the middle of the
// new one is taken over and gets the new limits; otherwise a range is appended. With (4, 0) - (6,
// 0) present, (4, 0) - (5, 0) has its middle at (4, 0) and rewrites it, while (6, 0) - (8, 0) has
// its middle at (7, 0) and is added. The high and low parts are halved separately.
TRangoDriver& CrearRangoDriver(TDispositivoTarjeta& dispositivo, const TVersionDriver& desde,
                               const TVersionDriver& hasta) {
    const TVersionDriver medio{(desde.alta + hasta.alta) / 2, (desde.baja + hasta.baja) / 2};
    for (TRangoDriver& rango : dispositivo.rangos) {
        if (Contiene(rango, medio)) {
            rango.desde = desde;
            rango.hasta = hasta;
            // The words start again from the device's, dropping what earlier lines had set in this
            // range. Its systems stay.
            rango.palabras = dispositivo.palabras;
            return rango;
        }
    }
    // Appending can move the device's other ranges in memory, so pointers to them end here;
    // LeerDriver and LeerSistema replace actuales.rango with the result.
    dispositivo.rangos.push_back(TRangoDriver{desde, hasta, dispositivo.palabras, {}});
    return dispositivo.rangos.back();
}

// The first record of the list whose key matches, or null.
template <class T, class F>
const T* Primero(const std::vector<T>& lista, F coincide) {
    for (const T& elemento : lista) {
        if (coincide(elemento)) {
            return &elemento;
        }
    }
    return nullptr;
}

// The words of the innermost record that matches the card: its vendor's, refined by its device's,
// its driver range's and its system's as far as they match.
TPalabrasGraficas PalabrasDeTarjeta(const std::vector<TFabricanteTarjeta>& fabricantes,
                                    const TPalabrasGraficas& defecto,
                                    const TIdentificacionTarjeta& tarjeta) {
    // Where two records share an id, the one that comes first in the file answers.
    const TFabricanteTarjeta* fabricante =
        Primero(fabricantes, [&](const auto& f) { return f.id == tarjeta.fabricante; });
    if (fabricante == nullptr) {
        return defecto;
    }
    const TDispositivoTarjeta* dispositivo = Primero(
        fabricante->dispositivos, [&](const auto& d) { return d.id == tarjeta.dispositivo; });
    if (dispositivo == nullptr) {
        return fabricante->palabras;
    }
    const TRangoDriver* rango = Primero(
        dispositivo->rangos, [&](const auto& r) { return Contiene(r, tarjeta.version); });
    if (rango == nullptr) {
        return dispositivo->palabras;
    }
    const TEntradaSistema* sistema =
        Primero(rango->sistemas, [&](const auto& e) { return e.codigo == tarjeta.sistema; });
    // For a device with words A, a range with B and a W2000 entry with C, code 1 gives C and code
    // 4 gives B.
    return sistema != nullptr ? sistema->palabras : rango->palabras;
}

}  // namespace

int32_t CBaseDatosTarjetas::Leer(const char* nombre) {
    Liberar();
    // Set before the file is opened, so EstaCargada is also true after a missing file, when
    // lookups answer with the zeroed defaults.
    cargada = true;
    CLectorDatos lector;
    if (lector.Abrir(nombre, false) != 0) {
        return 0;
    }
    lector.RegistrarPalabrasClave(kPalabras, int(std::size(kPalabras)));
    // With no current record yet, *SETTING and *OPT lines ahead of the first *VENDOR change the
    // defaults that later vendors copy.
    TActuales actuales;
    int32_t id;
    while (lector.SiguientePalabraClave(&id)) {
        switch (id) {
        case TAR_VENDOR:
            LeerFabricante(lector, actuales);
            break;
        case TAR_DEVICE:
            LeerDispositivo(lector, actuales);
            break;
        case TAR_DRIVER:
            LeerDriver(lector, actuales);
            break;
        case TAR_SISTEMA:
            LeerSistema(lector, actuales);
            break;
        case TAR_SETTING:
        case TAR_OPT:
            LeerBit(lector, id == TAR_OPT, actuales);
            break;
        default:
            break;
        }
    }
    lector.Cerrar(false);
    return 0;
}

void CBaseDatosTarjetas::LeerFabricante(CLectorDatos& lector, TActuales& actuales) {
    fabricantes.push_back(TFabricanteTarjeta{LeerNumero(lector), defecto, {}});
    // The new vendor replaces the whole set of current records. That also discards pointers into
    // the list, which push_back may have moved.
    actuales = TActuales{&fabricantes.back()};
}

void CBaseDatosTarjetas::LeerDispositivo(CLectorDatos& lector, TActuales& actuales) {
    // A device ahead of the first vendor has no parent to copy from and is skipped.
    if (actuales.fabricante == nullptr) {
        return;
    }
    auto& dispositivos = actuales.fabricante->dispositivos;
    dispositivos.push_back(
        TDispositivoTarjeta{LeerNumero(lector), actuales.fabricante->palabras, {}});
    // Keeps the vendor, whose own list did not grow, and clears the range and system of the
    // previous device.
    actuales = TActuales{actuales.fabricante, &dispositivos.back()};
}

void CBaseDatosTarjetas::LeerDriver(CLectorDatos& lector, TActuales& actuales) {
    if (actuales.dispositivo == nullptr) {
        return;
    }
    // The line is read in file order: "4 10 - 5 0" gives (4, 10) up to (5, 0). A line without the
    // dash changes no record.
    const TVersionDriver desde = LeerVersion(lector);
    char separador[kTamNombre];
    lector.LeerToken(separador, sizeof(separador), false);
    const TVersionDriver hasta = LeerVersion(lector);
    if (separador[0] != '-') {
        return;
    }
    actuales.rango = &CrearRangoDriver(*actuales.dispositivo, desde, hasta);
    // The following lines belong to the range itself until an *OPERATING_SYSTEM line names a
    // system.
    actuales.sistema = nullptr;
}

void CBaseDatosTarjetas::LeerSistema(CLectorDatos& lector, TActuales& actuales) {
    if (actuales.dispositivo == nullptr) {
        return;
    }
    if (actuales.rango == nullptr) {
        // A system named straight under a device needs a range to hang from. The device has none
        // yet at this point, so one from the minimum to the maximum version is appended.
        actuales.rango = &CrearRangoDriver(*actuales.dispositivo, kVersionMinima, kVersionMaxima);
    }
    char nombre[kTamNombre];
    lector.LeerToken(nombre, sizeof(nombre), false);
    const TNombre<int32_t>* sistema = BuscarNombre(kSistemas, nombre);
    if (sistema == nullptr) {
        return;
    }
    auto& sistemas = actuales.rango->sistemas;
    // Copies the range's words as they stand now; later lines then change this copy and not the
    // range.
    sistemas.push_back(TEntradaSistema{sistema->valor, actuales.rango->palabras});
    actuales.sistema = &sistemas.back();
}

void CBaseDatosTarjetas::LeerBit(CLectorDatos& lector, bool opcion, TActuales& actuales) {
    char nombre[kTamNombre];
    lector.LeerToken(nombre, sizeof(nombre), false);
    uint32_t bit = opcion ? BitDeNombre(kOpciones, nombre) : BitDeNombre(kAjustes, nombre);
    // Here the size is the second token and the value the third: "*OPT RES 800x600 1" sets
    // kOpcionRes800. An unlisted size gives 0 and changes nothing.
    if (opcion && CompararSinMayusculas(nombre, "RES") == 0) {
        char resolucion[kTamNombre];
        lector.LeerToken(resolucion, sizeof(resolucion), false);
        bit = BitDeNombre(kResoluciones, resolucion);
    }
    // Read after the name and the size, since it follows them on the line.
    const bool activo = LeerValorBit(lector);
    TPalabrasGraficas& palabras = PalabrasActuales(actuales);
    PonerBit(opcion ? palabras.opciones : palabras.ajustes, bit, activo);
}

// Tests from the innermost record outwards. This relies on the reading methods clearing the deeper
// pointers whenever an outer record changes.
TPalabrasGraficas& CBaseDatosTarjetas::PalabrasActuales(TActuales& actuales) {
    if (actuales.sistema != nullptr) {
        return actuales.sistema->palabras;
    }
    if (actuales.rango != nullptr) {
        return actuales.rango->palabras;
    }
    if (actuales.dispositivo != nullptr) {
        return actuales.dispositivo->palabras;
    }
    return actuales.fabricante != nullptr ? actuales.fabricante->palabras : defecto;
}

uint32_t CBaseDatosTarjetas::Buscar(CDisplayDevice* display, bool* encontrada,
                                    uint32_t* opciones) const {
    // Without a display or an identifier the ids and version stay 0, which leads to the defaults
    // unless the file lists vendor 0. The system code keeps kSistemaOtro, which no entry of
    // kSistemas has, so this path ends at the range's words at the latest.
    TIdentificacionTarjeta tarjeta;
    plat::DriverIdentifier identificador;
    plat::GfxSystem* sistema = display != nullptr ? display->DarDirectDraw() : nullptr;
    if (sistema != nullptr && sistema->GetDeviceIdentifier(identificador) == plat::gfxerr::Ok) {
        tarjeta.fabricante = identificador.vendorId;
        tarjeta.dispositivo = identificador.deviceId;
        // The 64-bit version splits into halves: 0x0004000A00001234 gives high 0x0004000A and low
        // 0x00001234, the same pair that LeerVersion builds.
        tarjeta.version.alta = static_cast<uint32_t>(identificador.driverVersion >> 32);
        tarjeta.version.baja = static_cast<uint32_t>(identificador.driverVersion);
    }
    return BuscarTarjeta(tarjeta, encontrada, opciones);
}

uint32_t CBaseDatosTarjetas::BuscarTarjeta(const TIdentificacionTarjeta& tarjeta,
                                           bool* encontrada, uint32_t* opciones) const {
    const TPalabrasGraficas resultado = PalabrasDeTarjeta(fabricantes, defecto, tarjeta);
    // Every card counts as found: the database's defaults stand for an unknown one.
    *encontrada = true;
    *opciones = resultado.opciones;
    return resultado.ajustes;
}

void CBaseDatosTarjetas::Liberar() {
    fabricantes.clear();
    defecto = TPalabrasGraficas{};
    cargada = false;
}
