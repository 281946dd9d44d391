// La batalla del vado: legionarios, sagitarios, el centurion, una catapulta y un medico, con la
// segunda leva y aliados egipcios, contra guerreros galos, hacheros germanos, arqueros, su jefe y
// la segunda leva barbara, en campo abierto a ambos lados del vado,
// junto a la aldea de la orilla este. Las ordenes que los lanzan unos contra otros estan grabadas en
// Vado.sec (la escribe tools/generar_batalla); el script acaba la partida cuando un bando cae.
{
	*ESCENARIO
	{
		*VISUAL "Mapas\Romanos01\Romanos01.ter"
		*MINIMAPA "Mapas\Romanos01\Romanos01_minimapa.tga"
		*LOGICO "Mapas\Romanos01\Romanos01.log"
		*OBJETOS "Mapas\Romanos01\Romanos01.mob"
		*AGUA "Mapas\Romanos01\Romanos01.rio"
		*OLAS "Mapas\Romanos01\Romanos01.ola"
		*PRADERAS "Mapas\Romanos01\Romanos01.PRA"
		*MURALLAS "Mapas\Romanos01\Romanos01.mur"
		*ESQUIVABLES "Mapas\Romanos01\Romanos01.esq"
		*SCRIPT "Misiones\Batalla\Vado.scr"
		*CONFIG_TERRENO TEMPLADO
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	// La orilla oeste, entre la pradera y el vado (filas 30 a 33). Los sagitarios y los arqueros
	// galos se tienen a tiro de arco desde el principio, rio por medio.
	*CIVILIZACION
	{
		*NOMBRE "Romanos"
		*HUMANA
		*RAZA Romanos
		*COLOR 0
		*CAMARA 16 31
		*TROPA
		{
			*TIPO CENTURION_ROMANO
			*NOMBRE "Centurion"
			*NOMBRE_UNIDAD "Tito"
			*POSICION 18 0 29.5
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION CENTURION_ROMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "Cohorte"
			*POSICION 18 0 32
			*ORIENTACION 1.57
			*UNIDADES 16
			*FORMACION LEGIONARIO_DEFAULT
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "Sagitarios"
			*POSICION 17 0 34
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION SAGITARIO_DEFAULT
		}
		*TROPA
		{
			*TIPO CATAPULTA_ROMANA
			*NOMBRE "Catapulta"
			*POSICION 12 0 29
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION DOTACION_CATAPULTA
		}
		// Un explorador germano al servicio de Roma, tras la cohorte, con su lobo al lado: lo
		// suelta por el vado hacia los galos y el lobo vuelve en cuanto los tiene cerca.
		*TROPA
		{
			*TIPO EXPLORADOR_GERMANO
			*NOMBRE "Explorador"
			*POSICION 14 0 32
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION EXPLORADOR_GERMANO_DEFAULT
		}
		// El medico espera detras de los sagitarios, a tiro de los arqueros galos: cura por su
		// cuenta a los heridos que tiene cerca, y va a curar a quien el jugador le mande.
		*TROPA
		{
			*TIPO MEDICO
			*NOMBRE "Medico"
			*POSICION 15.5 0 33
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION MEDICO_ROMANO_DEFAULT
		}
		// La segunda leva: el primipilo a pie junto a la cohorte, honderos baleares y gladiadores al sur,
		// los sagitarios a caballo en el ala sur y, llegados de Egipto, la guardia de piqueros al norte
		// del vado, los carros de guerra en su boca, el escorpion detras y los jinetes partos al sur.
		*TROPA
		{
			*TIPO PRIMIPILO
			*NOMBRE "Primipilo"
			*POSICION 20 0 34
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION PRIMIPILO_DEFAULT
		}
		*TROPA
		{
			*TIPO HONDERO_BALEAR
			*NOMBRE "Honderos"
			*POSICION 17 0 37
			*ORIENTACION 1.57
			*UNIDADES 8
			*FORMACION HONDERO_BALEAR_DISPERSA
		}
		*TROPA
		{
			*TIPO GLADIADOR
			*NOMBRE "Gladiadores"
			*POSICION 19.5 0 37
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION GLADIADOR_DISPERSA
		}
		*TROPA
		{
			*TIPO SAGITARIO_EQUITE
			*NOMBRE "SagitariosEquites"
			*POSICION 14 0 38.5
			*ORIENTACION 1.57
			*UNIDADES 4
			*FORMACION SAGITARIO_EQUITE_LINEA
		}
		*TROPA
		{
			*TIPO PIQUERO_REAL
			*NOMBRE "Guardia"
			*POSICION 20 0 28
			*ORIENTACION 1.57
			*UNIDADES 8
			*FORMACION PIQUERO_REAL_DEFAULT
		}
		*TROPA
		{
			*TIPO CUADRIGA_EGIPCIA
			*NOMBRE "Carros"
			*POSICION 21.5 0 31.5
			*ORIENTACION 1.57
			*UNIDADES 2
			*FORMACION CUADRIGA_EGIPCIA_LINEA
		}
		*TROPA
		{
			*TIPO JINETE_PARTO
			*NOMBRE "Partos"
			*POSICION 10.5 0 37.5
			*ORIENTACION 1.57
			*UNIDADES 4
			*FORMACION JINETE_PARTO_DISPERSA
		}
		// Los lanceros egipcios, al norte de la guardia, a tiro de los cazadores germanos que bajan
		// al vado por la otra orilla: alzan las lanzas bajo sus flechas.
		*TROPA
		{
			*TIPO LANCERO_EGIPCIO
			*NOMBRE "Lanceros"
			*POSICION 20.5 0 25
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION LANCERO_EGIPCIO_DEFAULT
		}
		*TROPA
		{
			*TIPO ESCORPION_EGIPCIO
			*NOMBRE "Escorpion"
			*POSICION 10 0 33
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION DOTACION_ESCORPION
		}
	}

	// La orilla este, entre el vado y la aldea.
	*CIVILIZACION
	{
		*NOMBRE "Barbaros"
		*RAZA Barbaros
		*COLOR 1
		*CAMARA 32 31
		*TROPA
		{
			*TIPO JEFE_GALO
			*NOMBRE "Jefe"
			*POSICION 32.5 0 33
			*ORIENTACION 4.71
			*UNIDADES 1
			*FORMACION JEFE_GALO_DEFAULT
		}
		*TROPA
		{
			*TIPO GUERRERO_GALO
			*NOMBRE "Guerreros"
			*POSICION 30.5 0 30.5
			*ORIENTACION 4.71
			*UNIDADES 12
			*FORMACION GUERRERO_GALO_DEFAULT
		}
		*TROPA
		{
			*TIPO HACHERO_GERMANO
			*NOMBRE "Hacheros"
			*POSICION 30.5 0 35
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION HACHERO_GERMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "Arqueros"
			*POSICION 29.5 0 27.5
			*ORIENTACION 4.71
			*UNIDADES 10
			*FORMACION ARQUERO_BARBARO_DEFAULT
		}
		// La segunda leva: espadones galos al sur, la jauria de lobos de guerra al norte, cazadores
		// germanos tras los arqueros y, de reserva, mas guerreros y los jinetes germanos.
		*TROPA
		{
			*TIPO ESPADON_GALO
			*NOMBRE "Espadones"
			*POSICION 31 0 38.5
			*ORIENTACION 4.71
			*UNIDADES 12
			*FORMACION ESPADON_GALO_DEFAULT
		}
		*TROPA
		{
			*TIPO LOBO_GUERRA
			*NOMBRE "Lobos"
			*POSICION 28.5 0 27
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION LOBO_GUERRA_JAURIA
		}
		*TROPA
		{
			*TIPO CAZADOR_GERMANO
			*NOMBRE "Cazadores"
			*POSICION 33.5 0 28
			*ORIENTACION 4.71
			*UNIDADES 12
			*FORMACION CAZADOR_GERMANO_DISPERSA
		}
		*TROPA
		{
			*TIPO GUERRERO_GALO
			*NOMBRE "Guerreros2"
			*POSICION 34 0 33.5
			*ORIENTACION 4.71
			*UNIDADES 16
			*FORMACION GUERRERO_GALO_DISPERSA
		}
		*TROPA
		{
			*TIPO JINETE_GERMANO
			*NOMBRE "Jinetes"
			*POSICION 35 0 38
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION JINETE_GERMANO_CUNYA
		}
	}

	// La aldea de la orilla este, sin guarnicion: no es de nadie.
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Aldea"
		*POSICION 37.5 0 22.5
		*ORIENTACION 0.0
		*HABITANTES 120
		*PUNTO_SALIDA 0.0 0.0 -4.0
		*PUNTO_ANEXO 0.0 0.0 -6.5
	}
}
