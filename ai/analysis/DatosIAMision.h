#pragma once
// The computer players' data of a mission as the world sees it until the map analysis lands:
// released with the world and drawn in the AI zone-map debug view. It holds the mission's named
// troop groups.
#include "ai/analysis/RegistroGrupos.h"
#include "base/Archivo.h"

class CMundo;
class IRenderContext;

class CDatosIAMision {
public:
    void End() { registroGrupos.End(); }
    // Sets the mission's data up from the world's civilizations and troops. Returns 0.
    int Construir(CMundo* mundo) { return registroGrupos.Construir(mundo); }
    void DibujarDepuracion(IRenderContext*) const {}
    CRegistroGrupos& DarRegistroGrupos() { return registroGrupos; }
    // Its saved-game block, which holds nothing yet: loading empties the groups, the troops file
    // themselves again as they load and the world builds them anew once every troop is back.
    // 0, or 1 when the block cannot be passed.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion*) {
        if (archivo && !archivo->Escribiendo()) {
            registroGrupos.End();
        }
        return SaltarBloqueArchivo(archivo);
    }
    // The named troop group of the mission (exact name); null for none.
    TGrupoTropas* BuscarGrupo(const char* nombre) const { return registroGrupos.BuscarGrupo(nombre); }

private:
    CRegistroGrupos registroGrupos;
};
