// Registro das classes de tela e das suas categorias, que alimenta as permissões.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// Uma classe de tela registrada: o nome, se descende do formulário base das telas e como
/// obter o título de uma instância (cria, lê o título e libera).
struct TClasseRegistrada
{
    QString Nome;
    bool HerdaBaseHeranca = false;
    std::function<QString()> ObterTitulo;
};

/// Dicionário nome da classe -> categoria, ambos em maiúsculas.
class TFormularioCategoria
{
public:
    /// Um segundo registro do mesmo nome substitui o primeiro.
    static void RegistrarFormulario(const QString& NomeClasse, const QString& Categoria);
    /// A categoria registrada, ou "GERAL".
    static QString ObterCategoria(const QString& NomeClasse);
    static QStringList ObterTodasCategorias();
};

/// Registra a classe no registro de classes (para ser achada pelo nome), na ordem de chegada;
/// um nome já registrado não muda de lugar.
void RegistrarClasse(const TClasseRegistrada& Classe);
const TClasseRegistrada* ProcurarClasse(const QString& Nome);
/// Os nomes das classes registradas, na ordem de registro.
QStringList ListarClassesRegistradas();
/// Esvazia os dois registros (só para testes).
void LimparRegistroClasses();
