#pragma once
// The video card database "misc\dataBaseCards.dat": graphics settings and engine options by card
// vendor, device, driver version range and operating system, refining defaults. Held only while
// the graphics settings are detected.
#include <compare>
#include <cstdint>
#include <vector>

class CDisplayDevice;
class CLectorDatos;

// A settings word and an options word (ConfiguracionGrafica.h names their bits).
struct TPalabrasGraficas {
    uint32_t ajustes = 0;
    uint32_t opciones = 0;
};

// A driver file version, compared as (high part, low part), unsigned.
struct TVersionDriver {
    uint32_t alta = 0;
    uint32_t baja = 0;
    auto operator<=>(const TVersionDriver&) const = default;
};

// Operating-system codes of the database ("W9x", "W2000", "WXP"); anything else is 3 or 4.
constexpr int32_t kSistemaW9x = 0;
constexpr int32_t kSistemaW2000 = 1;
constexpr int32_t kSistemaWXP = 2;
// The code of this system: no database entry names it.
constexpr int32_t kSistemaOtro = 4;

struct TEntradaSistema {
    int32_t codigo = 0;
    TPalabrasGraficas palabras;
};

// Drivers from desde (included) to hasta (excluded).
struct TRangoDriver {
    TVersionDriver desde;
    TVersionDriver hasta;
    TPalabrasGraficas palabras;
    std::vector<TEntradaSistema> sistemas;
};

struct TDispositivoTarjeta {
    uint32_t id = 0;
    TPalabrasGraficas palabras;
    std::vector<TRangoDriver> rangos;
};

struct TFabricanteTarjeta {
    uint32_t id = 0;
    TPalabrasGraficas palabras;
    std::vector<TDispositivoTarjeta> dispositivos;
};

// What the lookup knows of the card that drives the display.
struct TIdentificacionTarjeta {
    uint32_t fabricante = 0;
    uint32_t dispositivo = 0;
    TVersionDriver version;
    int32_t sistema = kSistemaOtro;
};

class CBaseDatosTarjetas {
public:
    // Reads the file; a missing or unreadable one leaves an empty database. Returns 0.
    int32_t Leer(const char* nombre);
    // The settings word for the card of the display device's graphics system, its options word
    // in opciones. The match flag is set in every case.
    uint32_t Buscar(CDisplayDevice* display, bool* encontrada, uint32_t* opciones) const;
    // The same for a card described by hand.
    uint32_t BuscarTarjeta(const TIdentificacionTarjeta& tarjeta, bool* encontrada,
                           uint32_t* opciones) const;
    void Liberar();

    bool EstaCargada() const { return cargada; }
    const TPalabrasGraficas& DarDefecto() const { return defecto; }
    const std::vector<TFabricanteTarjeta>& DarFabricantes() const { return fabricantes; }

private:
    // The records the next lines apply to; each is null when none is current.
    struct TActuales {
        TFabricanteTarjeta* fabricante = nullptr;
        TDispositivoTarjeta* dispositivo = nullptr;
        TRangoDriver* rango = nullptr;
        TEntradaSistema* sistema = nullptr;
    };

    void LeerFabricante(CLectorDatos& lector, TActuales& actuales);
    void LeerDispositivo(CLectorDatos& lector, TActuales& actuales);
    void LeerDriver(CLectorDatos& lector, TActuales& actuales);
    void LeerSistema(CLectorDatos& lector, TActuales& actuales);
    // A *SETTING (or, with opcion, an *OPT) line.
    void LeerBit(CLectorDatos& lector, bool opcion, TActuales& actuales);
    // The innermost current record's words, else the defaults.
    TPalabrasGraficas& PalabrasActuales(TActuales& actuales);

    bool cargada = false;
    std::vector<TFabricanteTarjeta> fabricantes;
    TPalabrasGraficas defecto;
};
