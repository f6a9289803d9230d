// Parâmetros nomeados de uma conexão ("Server", "Database", "User_Name", ...).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

/// Lista de parâmetros de conexão por nome, sem distinguir maiúsculas de minúsculas,
/// na ordem em que foram definidos. Nomes lidos pela conexão: "DriverID", "Server",
/// "Database", "User_Name", "Password", "Port", "CharacterSet".
class TParametrosConexao
{
public:
    /// Define (ou substitui) o valor do parâmetro.
    void Definir(const QString& Nome, const QString& Valor);
    /// Valor do parâmetro; vazio quando não existe.
    QString Valor(const QString& Nome) const;
    void Remover(const QString& Nome);
    bool Contem(const QString& Nome) const;
    QStringList Nomes() const;
    void Limpar() { FItens.clear(); }

private:
    int Indice(const QString& Nome) const;
    QList<QPair<QString, QString>> FItens;
};
