#pragma once
// The interface's spoken feedback: troops of the local player acknowledge orders and selections
// in the voice of their people and troop type, and an announcer reads out game events. A cue is a
// sound definition named by a four-letter id; troop voices are built from a template whose second
// letter is the people and third the troop type.
#include <cstdint>
#include <string>

#include "base/Vector2D.h"
#include "world/EmisorSonidos.h"

class CCivilizacion;
class CTropa;

// The announcer's cues, as the notices and the game's events play them.
enum : int32_t {
    VOZ_HEROE_ATACADO = 0,
    VOZ_PUEBLO_ASEDIADO = 1,
    VOZ_TROPA_ATACADA = 2,
    VOZ_TROPA_ATACA = 3,
    VOZ_CONSTRUCCION_ACABADA = 4,
    VOZ_ENTRENAMIENTO_ACABADO = 5,
    VOZ_SIN_RECURSOS = 6,
    VOZ_OBJETIVO_CUMPLIDO = 7,
    VOZ_OBJETIVOS_CAMBIADOS = 8,
    VOZ_MISION_FALLIDA = 9,
    VOZ_MISION_CUMPLIDA = 10,
    VOZ_VICTORIA = 11,
    VOZ_DERROTA = 12,
    VOZ_ALIADO_DESCONECTADO = 13,
    VOZ_ENEMIGO_DESCONECTADO = 14,
    VOZ_ALIADO_DERROTADO = 15,
    VOZ_ENEMIGO_DERROTADO = 16,
    VOZ_SIN_USO = 17,
    VOZ_TROPAS_PERDIDAS = 18,
    VOZ_ENEMIGO_REVELADO = 19,
    VOZ_INFERIORIDAD = 20,
    VOZ_TROPAS_REVELADAS = 21,
    VOZ_ALIADO_APOYO = 22,
    VOZ_ALIADO_PUEBLO = 23,
    VOZ_ALIADO_AYUDAME = 24,
    VOZ_ALIADO_NO_DISPONIBLE = 25,
    VOZ_ALIADO_NO_PUEDO = 26,
    kNumVocesAnunciador = 27,
};

class CVocesUnidades : public CEmisorSonidos {
public:
    // Voice templates: the second and third letters are the people and the troop type.
    static constexpr const char* kPlantillaMover = "IxxM";
    static constexpr const char* kPlantillaCorrer = "IxxR";
    static constexpr const char* kPlantillaAtacar = "IxxA";
    static constexpr const char* kPlantillaAtacarCtrl = "IxxT";
    static constexpr const char* kPlantillaOrden = "IxxG";
    static constexpr const char* kPlantillaSeleccion = "IxxS";
    static constexpr const char* kVozNo = "IANO";
    static constexpr const char* kVozAviso = "IAAM";
    static constexpr const char* kVozMostrar = "IINM";
    static constexpr const char* kVozOcultar = "IINO";

    // Keeps the value and starts the emitter on the game sound manager.
    void Init(int32_t nuevo);
    void End() { CEmisorSonidos::End(); }

    // The troop's civilization is the local player's main one.
    static bool EsTropaLocal(const CTropa* tropa);
    // The template with the troop's people and type letters; the template as it is without a
    // troop. Four letters.
    static std::string ConstruirId(const char* plantilla, const CTropa* tropa);
    // The type letter of an interned troop type name ("L" for one outside the table).
    static char LetraTipo(const char* tipo);
    // The people letter of the troop: 'x' when its race is unknown or has no people flag.
    static char LetraPueblo(const CTropa* tropa);
    // The announcer's id of a cue; null outside 0 to 26.
    static const char* DarIdAnunciador(int32_t voz);
    // The chat cue of a chat line's kind; null for a kind without one.
    static const char* DarIdChat(int32_t tipo);

    // Troop voices at the troop's position, only for the local player's troops.
    void VozMover(TVector2D punto, const CTropa* tropa, bool correr);
    void VozAtacar(TVector2D punto, const CTropa* tropa, bool ctrl);
    void VozOrden(TVector2D punto, const CTropa* tropa);
    void VozSeleccion(TVector2D punto, const CTropa* tropa);
    // The refusal and a notice's call at the point, for any troop.
    void VozNo(TVector2D punto);
    void VozAviso(TVector2D punto);
    // Without a position.
    void VozChat(int32_t tipo);
    void VozMostrarInterfaz();
    void VozOcultarInterfaz();
    void TocarVoz(int32_t voz);

private:
    void VozTropa(const char* plantilla, TVector2D punto, const CTropa* tropa);
    void TocarEnPunto(const char* id, TVector2D punto);
    void TocarSinPosicion(const char* id);
};
