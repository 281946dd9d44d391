#pragma once
// The player of a camera sequence file (".cam"): steps that, at their time since the start of
// play, send the camera to a map point within a time, make it follow a troop or stop it. It
// advances once per logic step, after the world update, and tells the playlist when its last step
// is done.
//
// The text is read tolerantly: everything from a "/" to the end of its line is ignored, words are
// separated by white space, a number opens a step and sets its time, and a keyword counts by its
// first letter in either case (E follow, I go to point, Q stay).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CListaReproduccion;
class IModoJuego;

enum TTipoPasoCamara : int32_t {
    PASO_CAMARA_ABIERTO = 0,
    PASO_CAMARA_IR_A_PUNTO = 1,
    PASO_CAMARA_ENGANCHAR = 2,
    PASO_CAMARA_QUIETO = 3,
};

struct TPasoCamara {
    float tiempo = 0.0f;  // seconds
    int32_t tipo = PASO_CAMARA_ABIERTO;
    int32_t idEnte = 0;
    float x = 0.0f;
    float z = 0.0f;
    float duracion = 0.0f;  // seconds
};

class CSecuenciaCamara {
public:
    static constexpr int kLongPalabra = 256;
    static constexpr int kLongArgumento = 1000;
    // Larger sequence files are refused rather than read into memory.
    static constexpr int64_t kTamMaximo = 16 * 1024 * 1024;

    // The file name without its extension, then ".cam"; any old steps go first. 0, or 1 when the
    // file cannot be opened or read.
    [[nodiscard]] int32_t Cargar(const char* nombre, IModoJuego* modo);
    // The steps of a sequence text.
    void LeerTexto(const char* texto, size_t longitud);
    // One logic step: at most one due step starts.
    void Paso();
    void Liberar();
    // The playlist told when every step is done; none without one.
    void PonerLista(CListaReproduccion* nueva) { lista = nueva; }

    bool EstaCargada() const { return cargada; }
    const std::vector<TPasoCamara>& DarPasos() const { return pasos; }
    const char* DarFichero() const { return fichero; }
    int32_t DarIndice() const { return indice; }
    int32_t DarTiempo() const { return tiempo; }

private:
    void Empezar(const TPasoCamara& paso);

    bool cargada = false;
    std::vector<TPasoCamara> pasos;
    int32_t indice = 0;
    int32_t tiempo = 0;  // milliseconds since the start of play
    IModoJuego* modo = nullptr;
    CListaReproduccion* lista = nullptr;
    char fichero[kLongPalabra] = "";
};

// A number as the C library reads one in the C locale, the prefix that is a number; 0 for text
// that is none and for a value that is not finite.
float LeerNumeroCamara(const char* palabra);
// Seconds as whole milliseconds, held inside the range of a 32-bit clock.
int32_t MilisegundosCamara(float segundos);
// The whole file (data root and archives) into datos; false when it cannot be opened or read or
// is larger than maximo bytes.
bool LeerFicheroCamara(const char* nombre, int64_t maximo, std::string* datos);
