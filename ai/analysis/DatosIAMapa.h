#pragma once
// The AI records of a mission's villages: cells and cell triples around each village that the
// computer players' objectives and tactics read, and the path regions of the village per movement
// class. At mission start they come from the map's AI data file; every village the file does not
// cover is analysed instead. The records are saved with the game.
//
// AI data file, little-endian: int32 N, then N chunks (id 254), each holding one record: the
// village's cell (int32 x, y), seven point lists (int32 n, then n times int32 x, y), four triple
// lists (int32 n, then n times int32 x1, y1, x2, y2, x3, y3, value) and two int32 values.
#include <cstdint>
#include <vector>

#include "base/Lista.h"
#include "map/MapaLogico.h"

class CArchivo;
class CContextoSerializacion;
class CMundo;
class CPueblo;
struct TNodoRegion;

constexpr uint16_t kIdBloqueDatosIA = 254;
constexpr int kNumListasPuntosPueblo = 7;
constexpr int kNumListasTernasPueblo = 4;
// Room of a reading failure's text.
constexpr int kTamErrorDatosIA = 128;

// A cell of the logic map.
struct TPuntoCasilla {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TPuntoCasilla&) const = default;
};

struct TTernaCasillas {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t x3 = 0;
    int32_t y3 = 0;
    int32_t valor = 0;

    bool operator==(const TTernaCasillas&) const = default;
};

// The leaf regions of one movement class's region planner that make up a village.
struct TRegionesClase {
    TClaseMovimiento clase;
    std::vector<TNodoRegion*> regiones;
};

struct TDatosIAPueblo {
    int32_t idPueblo = -1;
    // List 0 holds the third cell of every triple of list 0, in order; list 4 stays empty.
    std::vector<TPuntoCasilla> puntos[kNumListasPuntosPueblo];
    std::vector<TTernaCasillas> ternas[kNumListasTernasPueblo];
    int32_t valor1 = 0;
    int32_t valor2 = 0;
    // Only analysed villages have them: the file holds none.
    std::vector<TRegionesClase> regiones;
};

// One triple in its own block, the area a defence post holds: three cells of two int32, then the
// int32 value. 1 without an archive or a context, else the first failing step's error.
[[nodiscard]] int SerializarAreaIA(TTernaCasillas* area, CArchivo* archivo,
                                   CContextoSerializacion* contexto);

// A record's point list, triple list and regions per movement class as saved games hold them:
// a count, then the items. 0, or 1 when a step fails or a count does not fit what is left of the
// block. A load finds each region in the world's planner of its class.
[[nodiscard]] int SerializarPuntosCasilla(CArchivo* archivo, std::vector<TPuntoCasilla>* puntos);
[[nodiscard]] int SerializarTernasCasillas(CArchivo* archivo,
                                           std::vector<TTernaCasillas>* ternas);
[[nodiscard]] int SerializarRegionesPueblo(CArchivo* archivo, CMundo* mundo,
                                           std::vector<TRegionesClase>* regiones);

class CDatosIAMapa {
public:
    CDatosIAMapa() = default;
    ~CDatosIAMapa() { End(); }
    CDatosIAMapa(const CDatosIAMapa&) = delete;
    CDatosIAMapa& operator=(const CDatosIAMapa&) = delete;

    // Keeps the world and fills the records from the AI data file (CompletarPueblos). 1 without
    // a file name (null); an empty name means no file. 0 otherwise.
    [[nodiscard]] int Init(CMundo* nuevoMundo, const char* fichero);
    // Frees every record; not initialised afterwards.
    void End();
    // The records of the file (all of them discarded when it cannot be read whole), then one
    // analysed record for every village of the map's list, in order, that the file lacks.
    void CompletarPueblos(const char* fichero);
    // The first record of the village; null for none.
    const TDatosIAPueblo* DarDatosPueblo(int32_t idPueblo) const;
    // A new record for the village, filled by the village analysis; null when out of memory.
    TDatosIAPueblo* CalcularPueblo(CPueblo* pueblo);
    // Appends the file's records. 0, or 1 when it cannot be opened or a record is not of this
    // map: the records of the file appended so far stay, and DarErrorLectura says why.
    [[nodiscard]] int Leer(const char* fichero);
    // Save and load; a load takes the world from the context. 0 on success; on failure the
    // records read so far stay.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializado() const { return inicializado; }
    const CLista<TDatosIAPueblo*>& DarPueblos() const { return pueblos; }
    // Why the last Leer failed; empty when it did not, or could not open the file.
    const char* DarErrorLectura() const { return errorLectura; }

private:
    void LiberarPueblos();
    [[nodiscard]] bool Anyadir(TDatosIAPueblo* datos);
    [[nodiscard]] int LeerFichero(class CFichero* fichero);
    [[nodiscard]] int LeerRegistro(const uint8_t* bytes, size_t tamano, TDatosIAPueblo* datos);
    int32_t BuscarPuebloEnCasilla(int32_t x, int32_t y) const;
    [[nodiscard]] int SerializarPueblo(CArchivo* archivo, TDatosIAPueblo* datos);

    bool inicializado = false;
    CMundo* mundo = nullptr;
    CLista<TDatosIAPueblo*> pueblos;  // owned, file records first
    char errorLectura[kTamErrorDatosIA] = {};
};
